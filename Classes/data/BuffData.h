#pragma once
// One status effect. Built directly by the loader (no create()).
#include "data/RecordProperty.h"
#include "engine/base/Ref.h"

class BuffData : public engine::Ref {
public:
    BuffData() = default;

    RAVEL_PROPERTY(int, _buffId, BuffId, 0)
    RAVEL_PROPERTY(int, _buffType, BuffType, 0)
    RAVEL_TEXT_PROPERTY(_buffName, BuffName)
    RAVEL_PROPERTY(int, _effect, Effect, 0)
    RAVEL_PROPERTY(int, _time, Time, 0)
    RAVEL_TEXT_PROPERTY(_description, Description)
};
