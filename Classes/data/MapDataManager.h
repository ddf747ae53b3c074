#pragma once
// Holds the story maps (each with its stages), hands out a stage's enemy
// entries during a battle and writes the map and stage lock and won flags.
#include "data/MapData.h"
#include "data/RecordTable.h"
#include "data/StageData.h"
#include "engine/base/Array.h"

#include <string>

class MapDataManager {
public:
    static MapDataManager* shareMapDataManager();
    virtual ~MapDataManager() = default;

    virtual engine::Dictionary* getMapDataDic() const { return _maps.dictionary(); }
    virtual void setMapDataDic(engine::Dictionary* dic) { _maps.setDictionary(dic); }

    void insertOrUpdateMapData(MapData* map, const std::string& key);
    MapData* getMapDataWithMapId(int mapId) const;
    // Null when the map or the stage is unknown.
    StageData* getStageDataWithMapIdAndLayerId(int mapId, int layerId) const;
    // The map's layer ids ascending, as integer objects (new array).
    engine::Array* getAllStageIdWithMapId(int mapId) const;

    // Takes the next entry of the stage's working enemy list and returns
    // (first piece, last piece) of it split at "|"; empty when none is left.
    engine::Array* getEnemyWithStageData(StageData* stage);
    // Entries left in the working list.
    int getSprplusEnemyNumber(StageData* stage) const;
    // Refills the working list from the backup; nothing for unknown stages.
    void resetEnemyInStage(int mapId, int layerId);

    // Each updates the record in memory and writes the one flag. Unknown maps
    // or stages, and map ids other than 100, 200, 300, 400, 500 for the stage
    // files, are refused with a log line and change nothing.
    void saveMapOpenState(int mapId, int value);
    void saveStageOpenState(int mapId, int layerId, int value);
    void saveStageClearState(int mapId, int layerId, int value);

    // "map<n>stageLock.plist" / "map<n>stageClear.plist" for the maps 100 … 500,
    // the empty text for any other map id.
    static std::string stageLockFileForMap(int mapId);
    static std::string stageClearFileForMap(int mapId);

    // Test support: forgets every record.
    void clearForTesting() { _maps.clear(); }

private:
    MapDataManager() = default;
    StageData* stageForSave(int mapId, int layerId, const std::string& fileName, const char* what) const;

    RecordTable<MapData> _maps;
};
