#pragma once
// One stage of a map. Its enemy list text ("id|value" entries separated by
// ",") is kept whole, as a backup list and as the working list the battle
// consumes entry by entry.
#include "data/RecordProperty.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

#include <vector>

class StageData : public engine::Ref {
public:
    using TextList = std::vector<std::string>;

    ENGINE_CREATE_FUNC(StageData)

    virtual bool init() { return true; }

    // Map id + stage number (101-104 … 501-504).
    RAVEL_PROPERTY(int, _layerId, LayerId, 0)
    RAVEL_TEXT_PROPERTY(_stageName, StageName)
    RAVEL_TEXT_PROPERTY(_openIcon, OpenIcon)
    RAVEL_TEXT_PROPERTY(_closeIcon, CloseIcon)

public:
    virtual const std::string& getEnemyIdStr() const { return _enemyIdStr; }
    // Stores the text and rebuilds the backup list, working list and count.
    virtual void setEnemyIdStr(const std::string& text);

    RAVEL_PROPERTY(int, _stageLV, StageLV, 0)
    RAVEL_PROPERTY(int, _batchNum, BatchNum, 0)
    RAVEL_PROPERTY(int, _bossBatchNum, BossBatchNum, 0)
    RAVEL_PROPERTY(int, _passCondition, PassCondition, 0)
    // 1 once won.
    RAVEL_PROPERTY(int, _isClear, IsClear, 0)
    // 0 open, any other value locked.
    RAVEL_PROPERTY(int, _isLock, IsLock, 0)
    RAVEL_PROPERTY(int, _trapNum, TrapNum, 0)
    RAVEL_PROPERTY(int, _supplementNum, SupplementNum, 0)
    RAVEL_PROPERTY(int, _intervalTime, IntervalTime, 0)
    RAVEL_TEXT_PROPERTY(_fileName, FileName)
    // 0: next wave when the field is clear; 1: a wave every getRefreshTime s.
    RAVEL_PROPERTY(int, _reFreshType, ReFreshType, 0)
    RAVEL_PROPERTY(int, _refreshTime, RefreshTime, 0)
    // Layer id opened when this stage is won, 0 none.
    RAVEL_PROPERTY(int, _nextStage, NextStage, 0)

public:
    virtual TextList getEnemyBackup() const { return _enemyBackup; }
    virtual void setEnemyBackup(TextList list) { _enemyBackup = std::move(list); }
    virtual TextList getEnemyVec() const { return _enemyVec; }
    virtual void setEnemyVec(TextList list) { _enemyVec = std::move(list); }

    RAVEL_PROPERTY(int, _enemyNum, EnemyNum, 0)
    RAVEL_PROPERTY(int, _soldierNum, SoldierNum, 0)
    RAVEL_PROPERTY(int, _bossNum, BossNum, 0)

public:
    virtual TextList getTalkVec() const { return _talkVec; }
    virtual void setTalkVec(TextList list) { _talkVec = std::move(list); }

protected:
    StageData() = default;

private:
    std::string _enemyIdStr;
    TextList _enemyBackup;
    TextList _enemyVec;
    TextList _talkVec;
};
