/*
 * Reference-counted record tying a text to its id and speaker; setContent keeps at most 255 bytes,
 * since the capacity of 256 includes the terminator.
 */
#pragma once
// One dialogue line.
#include "data/RecordProperty.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

class TalkData : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(TalkData)

    virtual bool init()
    {
        _content.clear();
        return true;
    }

    RAVEL_PROPERTY(int, _talkId, TalkId, 0)
    // The speaking Character's id.
    RAVEL_PROPERTY(int, _playerId, PlayerId, 0)
    RAVEL_FIXED_TEXT_PROPERTY(_content, Content, 256)

protected:
    TalkData() = default;
};
