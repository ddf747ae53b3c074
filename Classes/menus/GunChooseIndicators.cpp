#include "menus/GunChooseIndicators.h"

#include "engine/nodes/Node.h"

#if __has_include("menus/ArrowEffect.h")
#include "menus/ArrowEffect.h"
#define RAVEL_HAS_ARROW_EFFECT 1
#endif
#if __has_include("menus/BlinkFrame.h")
#include "menus/BlinkFrame.h"
#define RAVEL_HAS_BLINK_FRAME 1
#endif
#if __has_include("menus/SkillEffect.h")
#include "menus/SkillEffect.h"
#define RAVEL_HAS_SKILL_EFFECT 1
#elif __has_include("effects/SkillEffect.h")
#include "effects/SkillEffect.h"
#define RAVEL_HAS_SKILL_EFFECT 1
#endif

namespace weaponscreens {

engine::Node* createGuideArrow()
{
#ifdef RAVEL_HAS_ARROW_EFFECT
    if (engine::Node* arrow = ArrowEffect::create()) return arrow;
#endif
    return engine::Node::create();
}

engine::Node* createBlinkFrame()
{
#ifdef RAVEL_HAS_BLINK_FRAME
    if (engine::Node* frame = BlinkFrame::create()) return frame;
#endif
    return engine::Node::create();
}

engine::Node* createSkillHint()
{
#ifdef RAVEL_HAS_SKILL_EFFECT
    if (engine::Node* hint = SkillEffect::create()) return hint;
#endif
    return engine::Node::create();
}

} // namespace weaponscreens
