// The gamepad in the menus: the focus moves between the buttons on screen
// and A presses the focused one as a finger would.
#include "PadEvents.h"
#include "desktop/MenuFocus.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UILayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Rect;
using MenuFocus::Direction;

// Boxes are x, y, width, height with y growing upwards, so box 3 at y 100 is below box 0 at y 200.
// From box 1 to the right, box 4 is nearer by centre (150 across, 200 down) but box 2 (300 across,
// 10 up) wins, because distance to the side weighs more than distance ahead.
TEST(MenuFocus, TheNeighbourIsTheNearestBoxThatWay)
{
    //   [0]  [1]       [2]
    //   [3]
    //             [4]
    const std::vector<Rect> boxes = {
        {0, 200, 40, 20}, {100, 200, 40, 20}, {400, 210, 40, 20}, {0, 100, 40, 20}, {250, 0, 40, 20},
    };
    // An expected -1 means there is no box that way. A start of -1, with nothing focused, also
    // gives -1. From box 4 upwards, box 3 is only 100 higher but 250 to the side, so box 1, 200
    // higher and 150 to the side, is chosen.
    const struct {
        int from;
        Direction direction;
        int expected;
    } cases[] = {
        {0, Direction::Right, 1},  {1, Direction::Right, 2}, {2, Direction::Right, -1}, {1, Direction::Left, 0},
        {0, Direction::Down, 3},   {3, Direction::Up, 0},    {0, Direction::Up, -1},    {3, Direction::Down, 4},
        // Straight ahead beats nearer but off to the side.
        {1, Direction::Down, 3},   {4, Direction::Up, 1},    {-1, Direction::Up, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MenuFocus::neighbour(boxes, c.from, c.direction), c.expected)
            << c.from << " " << static_cast<int>(c.direction);
    }
}

namespace {

// Also checks that the controls took both the press and the release, which they must do in a menu
// even when the focus has nowhere to go.
void press(Uint8 button)
{
    EXPECT_TRUE(padtest::pressPad(button));
}

// Puts up an 800 by 480 scene with six buttons, three of them usable, and records the name of each
// button whose touch ends. Director and MenuFocus are shared, so both are reset after each test.
class MenuFocusScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::shared().setDesignResolutionSize(800, 480);
        engine::Scene* scene = engine::Scene::create();
        engine::ui::UILayer* layer = engine::ui::UILayer::create();
        engine::ui::Panel* root = engine::ui::Panel::create();
        root->setContentSize({800, 480});
        layer->addWidget(root);
        scene->addChild(layer);
        // A touch-anywhere background is no button.
        engine::ui::ImageView* background = engine::ui::ImageView::create();
        // It covers the whole screen and takes touches, so being touch-enabled is not enough to
        // become a focus target.
        background->setContentSize({800, 480});
        background->setTouchEnabled(true);
        root->addChild(background);
        // play  shop          (hidden)
        // quit        (disabled)
        //                     (off the screen)
        addButton(root, "play", 100, 300);
        // With a height of 60 at y -300 the button lies wholly below the screen, although it is
        // visible and enabled.
        addButton(root, "away", 500, -300);
        addButton(root, "shop", 300, 300);
        addButton(root, "hidden", 500, 300)->setVisible(false);
        addButton(root, "quit", 100, 100);
        addButton(root, "disabled", 500, 100)->setEnabled(false);
        engine::Director::shared().runWithScene(scene);
        // One step of the loop brings the scene up before a test asks for its targets.
        engine::Director::shared().mainLoopStep(1 / 60.f);
    }
    void TearDown() override
    {
        // The focus outlives a single test, so it is cleared while the scene still stands. The
        // pool is drained last, to let go of what the test created.
        MenuFocus::clear();
        engine::Director::shared().reset();
        engine::AutoreleasePool::current().drain();
    }

    // The listener notes only the Ended event, so one full press adds one name however many touch
    // events it produces. It captures the fixture, which must therefore outlive the buttons. The
    // button is returned so that the caller can hide or disable it.
    engine::ui::Button* addButton(engine::ui::Widget* root, const std::string& name, float x, float y)
    {
        engine::ui::Button* button = engine::ui::Button::create();
        button->setName(name);
        button->setSize({120, 60});
        button->setPosition(x, y);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this, name](engine::ui::Widget*, engine::ui::TouchEventType type) {
            if (type == engine::ui::TouchEventType::Ended) pressed.push_back(name);
        });
        root->addChild(button);
        return button;
    }

    // Gives an empty string when nothing is focused, since the cast of a null pointer is null.
    std::string focusedName() const
    {
        auto* widget = dynamic_cast<engine::ui::Widget*>(MenuFocus::focused());
        return widget ? widget->getName() : "";
    }

    std::vector<std::string> pressed;
};

} // namespace

TEST_F(MenuFocusScreen, ThePadMovesTheFocusOverUsableButtonsAndAPressesIt)
{
    // Play, shop and quit remain; away, hidden, disabled and the background are left out.
    EXPECT_EQ(MenuFocus::targets(engine::Director::shared().getRunningScene()).size(), 3u);
    // The first A only shows the focus.
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(focusedName(), "play");
    EXPECT_TRUE(pressed.empty());

    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focusedName(), "shop");
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // nothing usable further right
    EXPECT_EQ(focusedName(), "shop");
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pressed, std::vector<std::string>{"shop"});

    // Quit is 200 below and 200 to the left of shop, and still the answer because no other target
    // lies lower. Going up again, play is straight above quit and beats shop, so the path does not
    // retrace itself.
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focusedName(), "quit");
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focusedName(), "play");

    // The stick moves once per push, not once per axis event.
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // Starting from play, 20000 moves right to shop, 30000 belongs to the same push, 0 centres the
    // stick and -30000 moves back to play. Each event counts as taken, even those that move
    // nothing.
    for (Sint16 value : {Sint16(20000), Sint16(30000), Sint16(0), Sint16(-30000)}) {
        stick.caxis.value = value;
        EXPECT_TRUE(KeyboardControls::handleEvent(stick));
    }
    EXPECT_EQ(focusedName(), "play");
    // The stick must return to the centre before a push the other way or the same way counts as
    // new; 25000 then moves from play to shop.
    stick.caxis.value = 0;
    KeyboardControls::handleEvent(stick);
    stick.caxis.value = 25000;
    KeyboardControls::handleEvent(stick);
    EXPECT_EQ(focusedName(), "shop");
}
