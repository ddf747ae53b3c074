/*
 * Keeps the story maps, finds stages through the dictionary each map carries, and ties lock and
 * won flags to their save files. A battle uses up a stage's working enemy list one entry at a time
 * through getEnemyWithStageData, and resetEnemyInStage fills it again from the backup, which the
 * taking leaves alone. The save methods look up the record first, then change it and write the
 * single flag, so memory and file are given the same value.
 */
#include "data/MapDataManager.h"

#include "data/GameTool.h"
#include "data/SaveFile.h"
#include "data/TextNumber.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"

#include <algorithm>

namespace {

std::string storyMapFile(int mapId, const char* suffix)
{
    // Only whole hundreds from 100 to 500 have files: 300 with "stageLock.plist" gives
    // "map3stageLock.plist", while 250 and 600 give the empty text that stageForSave refuses.
    if (mapId < 100 || mapId > 500 || mapId % 100 != 0) {
        return {};
    }
    return "map" + std::to_string(mapId / 100) + suffix;
}

} // namespace

MapDataManager* MapDataManager::shareMapDataManager()
{
    static MapDataManager manager;
    return &manager;
}

std::string MapDataManager::stageLockFileForMap(int mapId) { return storyMapFile(mapId, "stageLock.plist"); }
std::string MapDataManager::stageClearFileForMap(int mapId) { return storyMapFile(mapId, "stageClear.plist"); }

void MapDataManager::insertOrUpdateMapData(MapData* map, const std::string& key)
{
    _maps.insert(map, key);
}

MapData* MapDataManager::getMapDataWithMapId(int mapId) const
{
    return _maps.find(mapId);
}

StageData* MapDataManager::getStageDataWithMapIdAndLayerId(int mapId, int layerId) const
{
    MapData* map = getMapDataWithMapId(mapId);
    engine::Dictionary* stages = map ? map->getStageDataDic() : nullptr;
    if (!stages) {
        return nullptr;
    }
    // The dictionary holds plain objects, so the cast gives null both for a missing layer id and
    // for an entry of another type.
    return dynamic_cast<StageData*>(stages->objectForKey(std::to_string(layerId)));
}

engine::Array* MapDataManager::getAllStageIdWithMapId(int mapId) const
{
    engine::Array* result = engine::Array::create();
    MapData* map = getMapDataWithMapId(mapId);
    engine::Dictionary* stages = map ? map->getStageDataDic() : nullptr;
    if (!stages) {
        return result;
    }
    // The keys are text, so they are turned into numbers before sorting; as text, "1000" would
    // come before "101".
    std::vector<int> ids;
    for (const auto& entry : *stages) {
        ids.push_back(leadingInt(entry.first));
    }
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        result->addObject(engine::Integer::create(id));
    }
    return result;
}

engine::Array* MapDataManager::getEnemyWithStageData(StageData* stage)
{
    engine::Array* result = engine::Array::create();
    if (!stage) {
        return result;
    }
    // Works on a copy, which is put back into the stage once its first entry has been removed.
    StageData::TextList remaining = stage->getEnemyVec();
    if (remaining.empty()) {
        return result;
    }
    std::vector<std::string> pieces = GameTool::splitStr(remaining.front(), "|");
    // An entry that is empty or holds only "|" splits into nothing, and front() on an empty list
    // is undefined, so the raw entry stands in.
    if (pieces.empty()) {
        pieces.push_back(remaining.front());
    }
    // First and last piece are used, so "7|2" gives 7 and 2, "7" gives 7 twice, and a middle piece
    // is ignored.
    result->addObject(engine::String::create(pieces.front()));
    result->addObject(engine::String::create(pieces.back()));
    engine::log("%s,%s", pieces.front().c_str(), pieces.back().c_str());
    remaining.erase(remaining.begin());
    stage->setEnemyVec(std::move(remaining));
    return result;
}

int MapDataManager::getSprplusEnemyNumber(StageData* stage) const
{
    return stage ? static_cast<int>(stage->getEnemyVec().size()) : 0;
}

void MapDataManager::resetEnemyInStage(int mapId, int layerId)
{
    if (StageData* stage = getStageDataWithMapIdAndLayerId(mapId, layerId)) {
        stage->setEnemyVec(stage->getEnemyBackup());
    }
}

void MapDataManager::saveMapOpenState(int mapId, int value)
{
    MapData* map = getMapDataWithMapId(mapId);
    if (!map) {
        engine::logError("MapDataManager: no map %d; mapLock.plist left unchanged", mapId);
        return;
    }
    map->setIsLock(value);
    savefile::writeFlatValue("mapLock.plist", std::to_string(mapId), std::to_string(value));
}

// Shared gate of the two stage save methods: it returns the record only when the map has a save
// file and the stage is loaded, so a null result means nothing may be changed. The text in what
// serves only the log line.
StageData* MapDataManager::stageForSave(int mapId, int layerId, const std::string& fileName, const char* what) const
{
    if (fileName.empty()) {
        engine::logError("MapDataManager: map %d has no stage save files (story maps are 100-500); %s of stage %d "
                         "not saved",
                         mapId, what, layerId);
        return nullptr;
    }
    StageData* stage = getStageDataWithMapIdAndLayerId(mapId, layerId);
    if (!stage) {
        engine::logError("MapDataManager: no stage %d in map %d; %s left unchanged", layerId, mapId,
                         fileName.c_str());
    }
    return stage;
}

void MapDataManager::saveStageOpenState(int mapId, int layerId, int value)
{
    const std::string file = stageLockFileForMap(mapId);
    if (StageData* stage = stageForSave(mapId, layerId, file, "lock flag")) {
        stage->setIsLock(value);
        savefile::writeFlatValue(file, std::to_string(layerId), std::to_string(value));
    }
}

void MapDataManager::saveStageClearState(int mapId, int layerId, int value)
{
    const std::string file = stageClearFileForMap(mapId);
    if (StageData* stage = stageForSave(mapId, layerId, file, "won flag")) {
        stage->setIsClear(value);
        savefile::writeFlatValue(file, std::to_string(layerId), std::to_string(value));
    }
}
