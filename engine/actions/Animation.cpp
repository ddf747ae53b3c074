/*
 * Holds an ordered list of retained frames with their shared timing, built from given frames, from
 * picture files or by reversing another animation. Frames enter the list through addSpriteFrame(),
 * which takes one reference per entry. The destructor gives those references back.
 */
#include "engine/actions/Animation.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <new>

namespace engine {

Animation* Animation::create()
{
    auto* a = new (std::nothrow) Animation();
    if (a) {
        a->autorelease();
    }
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit)
{
    Animation* a = create();
    if (!a) {
        return nullptr;
    }
    // Skipped nulls do not count towards the duration: three pointers with one null at 0.1 s each
    // last 0.2 s.
    for (SpriteFrame* frame : frames) {
        a->addSpriteFrame(frame);
    }
    a->setDelayPerUnit(delayPerUnit);
    return a;
}

Animation::~Animation()
{
    // A frame listed twice was retained twice, so one release per entry balances out.
    for (SpriteFrame* frame : _frames) {
        frame->release();
    }
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        logError("Animation::addSpriteFrame: null frame, skipped");
        return;
    }
    frame->retain();
    _frames.push_back(frame);
}

bool Animation::addSpriteFrameWithFileName(const std::string& file)
{
    Texture2D* texture = TextureCache::shared().addImage(file);
    if (!texture) {
        return false;
    }
    const Size size = texture->getContentSize();
    // The rectangle starts at the origin and spans the texture's content size, so the frame covers
    // the whole picture.
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, size.width, size.height));
    if (!frame) {
        return false;
    }
    frame->setName(file);
    addSpriteFrame(frame);
    return true;
}

Animation* Animation::reversed() const
{
    Animation* a = create();
    if (!a) {
        return nullptr;
    }
    // The copy retains the same frame objects again, so either animation can be destroyed first.
    for (auto it = _frames.rbegin(); it != _frames.rend(); ++it) {
        a->addSpriteFrame(*it);
    }
    a->_delayPerUnit = _delayPerUnit;
    a->_restoreOriginalFrame = _restoreOriginalFrame;
    return a;
}

} // namespace engine
