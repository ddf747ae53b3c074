#pragma once
// One story map with its stages. Built directly by the loader (no create()).
#include "data/RecordProperty.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"

#include <vector>

class MapData : public engine::Ref {
public:
    using TextList = std::vector<std::string>;

    MapData() = default;

    virtual bool init() { return true; }

    // Character ids (decimal text) opened together with this map.
    virtual TextList getOpenVec() const { return _openVec; }
    virtual void setOpenVec(TextList list) { _openVec = std::move(list); }

    // 100, 200, 300, 400 or 500 for the five story maps.
    RAVEL_PROPERTY(int, _mapId, MapId, 0)
    RAVEL_TEXT_PROPERTY(_mapName, MapName)
    // 0 open, any other value locked.
    RAVEL_PROPERTY(int, _isLock, IsLock, 0)
    RAVEL_TEXT_PROPERTY(_openIcon, OpenIcon)
    RAVEL_TEXT_PROPERTY(_closeIcon, CloseIcon)

public:
    // StageData records keyed by the decimal text of their layer id; the map
    // keeps a reference to the dictionary.
    virtual engine::Dictionary* getStageDataDic() const { return _stageDataDic.get(); }
    virtual void setStageDataDic(engine::Dictionary* dic) { _stageDataDic.reset(dic); }

private:
    TextList _openVec;
    engine::RefPtr<engine::Dictionary> _stageDataDic;
};
