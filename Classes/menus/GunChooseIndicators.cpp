/*
 * Each factory tries its own effect class and falls back to a plain node, so callers can place,
 * tag and hide the result without asking which of the two they got.
 */
#include "menus/GunChooseIndicators.h"

#include "engine/nodes/Node.h"

#include "menus/ArrowEffect.h"
#include "menus/BlinkFrame.h"
#include "menus/SkillEffect.h"

namespace weaponscreens {

engine::Node* createGuideArrow()
{
    if (engine::Node* arrow = ArrowEffect::create()) return arrow;
    return engine::Node::create();
}

engine::Node* createBlinkFrame()
{
    if (engine::Node* frame = BlinkFrame::create()) return frame;
    return engine::Node::create();
}

engine::Node* createSkillHint()
{
    if (engine::Node* hint = SkillEffect::create()) return hint;
    return engine::Node::create();
}

} // namespace weaponscreens
