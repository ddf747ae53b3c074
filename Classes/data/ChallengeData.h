/*
 * Holds the settings and the best result of one challenge as properties with generated accessors,
 * made through the create function that ENGINE_CREATE_FUNC supplies.
 */
#pragma once
// One challenge of the challenge mode (ids 0, 1, 2).
#include "data/RecordProperty.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

class ChallengeData : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(ChallengeData)

    virtual bool init()
    {
        _chalName.clear();
        return true;
    }

    // ChallengeDataManager::getChalArray sorts by this id, so it decides the challenge's place in
    // the list.
    RAVEL_PROPERTY(int, _challengeId, ChallengeId, 0)
    RAVEL_PROPERTY(int, _mapId, MapId, 0)
    RAVEL_PROPERTY(int, _stageId, StageId, 0)
    RAVEL_PROPERTY(int, _props, Props, 0)
    // The best record; -1 means none yet.
    RAVEL_PROPERTY(int, _result, Result, 0)
    RAVEL_PROPERTY(int, _weaponId, WeaponId, -1)
    RAVEL_FIXED_TEXT_PROPERTY(_chalName, ChalName, 32)
    RAVEL_FIXED_TEXT_PROPERTY(_chalDes, ChalDes, 128)

protected:
    ChallengeData() = default;
};
