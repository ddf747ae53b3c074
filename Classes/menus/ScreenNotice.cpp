/*
 * Puts a line of text on a node as a dark strip with a label inside, and reads it back. Both
 * functions find the strip by kNoticeTag among the screen's children, so no state is kept here:
 * the node tree itself records what is shown.
 */
#include "menus/ScreenNotice.h"

#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/core/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Layer.h"

#include <algorithm>

namespace ScreenNotice {

namespace {

constexpr int kTextTag = 1;
constexpr float kStripHeight = 44;
constexpr float kStripBottom = 16;
constexpr float kPadding = 24;
constexpr float kFontSize = 22;

} // namespace

void show(engine::Node* screen, const std::string& text)
{
    if (!screen) return;
    if (screen->getChildByTag(kNoticeTag)) screen->removeChildByTag(kNoticeTag);
    const engine::Size win = engine::Director::shared().getWinSize();
    engine::LabelTTF* label = engine::LabelTTF::create(text, "Arial", kFontSize);
    if (!label) return;
    // The strip is the text plus 24 on either side, but no wider than the window: a label 300 wide
    // gives 348, which in a window 800 wide starts at x = 226.
    const float width = std::min(win.width, label->getContentSize().width + 2 * kPadding);
    engine::LayerColor* strip = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), width, kStripHeight);
    if (!strip) return;
    // Drawn over the screen, low and centred, and never in the way of its
    // buttons: it takes no touches.
    strip->setTouchEnabled(false);
    strip->setPosition((win.width - width) * 0.5f, kStripBottom);
    label->setColor(engine::Color3B(255, 236, 160));
    label->setPosition(width * 0.5f, kStripHeight * 0.5f);
    strip->addChild(label, 0, kTextTag);
    screen->addChild(strip, 10000, kNoticeTag);
    // The action runs on the strip and removes the node it is handed, so the timer of an older
    // notice cannot take away a newer one.
    strip->runAction(engine::Sequence::create(engine::DelayTime::create(kShownSeconds),
                                              engine::CallFuncN::create([](engine::Node* node) {
                                                  node->removeFromParent();
                                              })));
}

std::string shownOn(const engine::Node* screen)
{
    const engine::Node* strip = screen ? screen->getChildByTag(kNoticeTag) : nullptr;
    const auto* label = strip ? dynamic_cast<const engine::LabelTTF*>(strip->getChildByTag(kTextTag)) : nullptr;
    return label ? label->getString() : std::string();
}

} // namespace ScreenNotice
