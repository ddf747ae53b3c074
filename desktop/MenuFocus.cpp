/*
 * Lets a gamepad work the menus by keeping one node of the running scene focused and tapping it
 * through the touch dispatcher. Moving and pressing both walk the scene tree afresh for what can
 * be pressed, so a button that vanished or was disabled drops out without being tracked. Focus,
 * frame and the touch in progress share one State, whose focus and frame count only while the
 * scene it remembers is still the running one. A press that went down needs its release, which
 * ends the touch where it began.
 */
#include "desktop/MenuFocus.h"

#include "engine/core/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextField.h"

#include <climits>
#include <cmath>

namespace MenuFocus {
namespace {

// Above every game touch id (the mouse is 0, fingers count up from 1, the
// battle's key controls use a few more).
constexpr int kPadTouchId = 90;
constexpr float kFrameWidth = 3;
constexpr int kFrameZ = INT_MAX;
const engine::Color4B kFrameColour(255, 214, 120, 230);

struct State {
    engine::RefPtr<engine::Node> focused;
    engine::RefPtr<engine::Node> frame;
    engine::Scene* scene = nullptr;  // compared only, never followed
    // True from the touch going down until its release; pressedAt keeps the point, so the up lands
    // there even if the focus moved or was cleared in between.
    bool pressing = false;
    engine::Vec2 pressedAt;
};
State& state()
{
    static State s;
    return s;
}

bool visibleInTree(const engine::Node* node)
{
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool isPressableWidget(const engine::ui::Widget* widget)
{
    return dynamic_cast<const engine::ui::Button*>(widget) || dynamic_cast<const engine::ui::CheckBox*>(widget) ||
           dynamic_cast<const engine::ui::ImageView*>(widget) || dynamic_cast<const engine::ui::TextField*>(widget);
}

engine::Rect worldBoxOf(const engine::Node* node)
{
    return node->getNodeToWorldTransform().apply(engine::Rect(engine::Vec2(), node->getContentSize()));
}

engine::Vec2 centre(const engine::Rect& box)
{
    return {box.getMidX(), box.getMidY()};
}

// A button is on the screen and smaller than it: a touchable picture that
// covers (nearly) the whole screen is a "touch anywhere" background, which
// A presses by itself when nothing else can take the focus.
bool looksLikeAButton(const engine::Rect& box, const engine::Rect& screen)
{
    // On an 800x480 screen the limit is 0.8 * 384000 = 307200: a 600x400 picture (240000) passes,
    // an 800x400 one (320000) counts as background. An empty box is refused too.
    const float area = box.size.width * box.size.height;
    const float screenArea = screen.size.width * screen.size.height;
    return area > 0 && area < 0.8f * screenArea && screen.containsPoint(centre(box));
}

// Walks depth first, a parent before its children, which fixes what "first target" means. An
// invisible node ends the walk for its whole subtree, while a node that was taken still has its
// children visited.
void collect(engine::Node* node, const engine::Rect& screen, std::vector<Target>& out)
{
    if (!node->isVisible()) return;
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) {
        const engine::Rect box = worldBoxOf(widget);
        if (isPressableWidget(widget) && looksLikeAButton(box, screen) && widget->isTouchableAt(centre(box))) {
            out.push_back({widget, box});
        }
    } else if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
        // An item counts only directly under a Menu, because the menu's own enabled state decides
        // along with the item's.
        auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
        const engine::Rect box = worldBoxOf(item);
        if (item->isEnabled() && menu && menu->isEnabled() && visibleInTree(item) && looksLikeAButton(box, screen)) {
            out.push_back({item, box});
        }
    }
    for (engine::Node* child : node->getChildren()) {
        collect(child, screen, out);
    }
}

void removeFrame()
{
    State& s = state();
    if (s.frame) s.frame->removeFromParent();
    s.frame = nullptr;
}

void showFrame(engine::Scene* scene, const engine::Rect& box)
{
    removeFrame();
    engine::Node* frame = engine::Node::create();
    const float w = kFrameWidth;
    // The strips lie outside the box so the button stays uncovered; the two horizontal ones are
    // longer to fill the corners. A 100x40 box gets two strips of 106x3 and two of 3x40.
    const engine::Rect strips[] = {
        {box.getMinX() - w, box.getMinY() - w, box.size.width + 2 * w, w},
        {box.getMinX() - w, box.getMaxY(), box.size.width + 2 * w, w},
        {box.getMinX() - w, box.getMinY(), w, box.size.height},
        {box.getMaxX(), box.getMinY(), w, box.size.height},
    };
    for (const engine::Rect& strip : strips) {
        engine::LayerColor* bar = engine::LayerColor::create(kFrameColour, strip.size.width, strip.size.height);
        bar->setPosition(strip.origin.x, strip.origin.y);
        frame->addChild(bar);
    }
    scene->addChild(frame, kFrameZ);
    state().frame = frame;
}

} // namespace

int neighbour(const std::vector<engine::Rect>& boxes, int from, Direction direction)
{
    if (from < 0 || from >= static_cast<int>(boxes.size())) return -1;
    const engine::Vec2 start = centre(boxes[static_cast<std::size_t>(from)]);
    int best = -1;
    float bestScore = 0;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        if (i == from) continue;
        const engine::Vec2 to = centre(boxes[static_cast<std::size_t>(i)]);
        const float dx = to.x - start.x;
        const float dy = to.y - start.y;
        // `along` is positive towards the pushed direction; the sign of `across` does not matter,
        // as only its size enters the score.
        float along = 0;
        float across = 0;
        switch (direction) {
        case Direction::Left: along = -dx; across = dy; break;
        case Direction::Right: along = dx; across = dy; break;
        case Direction::Up: along = dy; across = dx; break;
        case Direction::Down: along = -dy; across = dx; break;
        }
        // Only what lies beyond the focused box's own edge.
        const engine::Rect& own = boxes[static_cast<std::size_t>(from)];
        const bool sideways = direction == Direction::Left || direction == Direction::Right;
        // For Right from a box 80 wide centred at (100, 100), a centre must be more than 40 to the
        // right to count. One at (200, 100) scores 100 and one at (160, 140) scores 60 + 2 * 40 =
        // 140, so the first wins. On a tie the lower index stays.
        if (along <= (sideways ? own.size.width : own.size.height) / 2) continue;
        const float score = along + 2 * std::fabs(across);
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

std::vector<Target> targets(engine::Scene* scene)
{
    std::vector<Target> out;
    const engine::Size design = engine::Director::shared().getDesignResolutionSize();
    if (scene) collect(scene, engine::Rect(engine::Vec2(), design), out);
    return out;
}

bool move(Direction direction)
{
    State& s = state();
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    // Without this reset, a focus from the previous scene would be carried into this one and its
    // frame handled as if it belonged here.
    if (scene != s.scene) {
        // A new screen: the old focus and frame went with the old one.
        s.focused = nullptr;
        s.frame = nullptr;
        s.scene = scene;
    }
    const std::vector<Target> found = targets(scene);
    if (found.empty()) {
        clear();
        return false;
    }
    // Stays -1 when nothing was focused or the focused node is no longer a target; the first
    // target then takes the focus whatever the direction.
    int current = -1;
    std::vector<engine::Rect> boxes;
    for (std::size_t i = 0; i < found.size(); ++i) {
        boxes.push_back(found[i].box);
        if (found[i].node == s.focused.get()) current = static_cast<int>(i);
    }
    int next = current < 0 ? 0 : neighbour(boxes, current, direction);
    if (next < 0) next = current;  // at the edge: stay
    s.focused = found[static_cast<std::size_t>(next)].node;
    showFrame(scene, found[static_cast<std::size_t>(next)].box);
    return true;
}

void press(bool down)
{
    State& s = state();
    engine::Director& director = engine::Director::shared();
    engine::TouchDispatcher& touches = director.getTouchDispatcher();
    if (!down) {
        // A release without a touch in progress sends nothing, so callers may release freely, as
        // when the pad is unplugged.
        if (s.pressing) touches.touchesEnded(kPadTouchId, s.pressedAt);
        s.pressing = false;
        return;
    }
    if (s.pressing) return;
    engine::Scene* scene = director.getRunningScene();
    // The middle of the screen is used only when there is no target at all; a focused target
    // replaces it below.
    engine::Vec2 at(director.getDesignResolutionSize().width / 2, director.getDesignResolutionSize().height / 2);
    const std::vector<Target> found = targets(scene);
    bool onFocus = false;
    if (scene == s.scene && s.focused) {
        for (const Target& target : found) {
            if (target.node == s.focused.get()) {
                at = centre(target.box);
                onFocus = true;
            }
        }
    }
    if (!onFocus && !found.empty()) {
        // The first press on a screen with buttons shows where the focus is
        // rather than pressing something unseen.
        move(Direction::Down);
        return;
    }
    s.pressing = true;
    s.pressedAt = at;
    touches.touchesBegan(kPadTouchId, at);
}

engine::Node* focused()
{
    const State& s = state();
    return s.scene == engine::Director::shared().getRunningScene() ? s.focused.get() : nullptr;
}

void clear()
{
    State& s = state();
    // Once another scene runs, the frame is only let go, not detached. A touch in progress is left
    // alone, so its release still goes out.
    if (s.scene == engine::Director::shared().getRunningScene()) removeFrame();
    s.frame = nullptr;
    s.focused = nullptr;
    s.scene = nullptr;
}

} // namespace MenuFocus
