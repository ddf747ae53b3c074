/*
 * Drives a menu with synthetic touches and checks which ones it claims, when an item fires and
 * which picture the item shows. The fixture puts a menu with one image item above a game layer
 * that claims whatever reaches it, so the layer's counter tells whether the menu let a touch
 * through. Touches enter at the shared dispatcher, and results come back through the callback's
 * counter and the item's state. Director and autorelease pool are shared too, so the fixture
 * resets the one and drains the other between tests.
 */
#include "engine/nodes/Menu.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

Sprite* picture(const char* name)
{
    return Sprite::createWithTexture(Texture2D::createPlaceholder(40, 30, name));
}

// A game handler below the menu that claims every touch, as the battle's
// controls and overlays do.
class GameLayer : public Layer {
public:
    ENGINE_CREATE_FUNC(GameLayer)
    void onEnter() override
    {
        Layer::onEnter();
        // The menu has to be asked before this handler, or the layer would claim every tap meant
        // for the item and no callback would run.
        Director::shared().getTouchDispatcher().addTargetedDelegate(this, -1, true);
    }
    bool onTouchBegan(Touch*) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::shared().reset();
        scene = Scene::create();
        scene->retain();
        game = GameLayer::create();
        scene->addChild(game);
        // The pause button: its lower-left corner at (700, 10).
        item = MenuItemImage::createWithNodes(picture("push_button.png"), picture("push_button_down.png"), nullptr,
                                              [this](Ref* sender) {
                                                  ++fired;
                                                  lastSender = sender;
                                              });
        // The 40 × 30 item is centred on its position, so it covers x 700 to 740 and y 10 to 40.
        item->setPosition(Vec2(720, 25));
        menu = Menu::create(item, nullptr);
        scene->addChild(menu, 10);
        scene->onEnter();
    }
    void TearDown() override
    {
        // Exit and cleanup run while the nodes still exist. The drain comes last, once the scene
        // and the director have given up their references.
        scene->onExit();
        scene->cleanup();
        scene->release();
        Director::shared().reset();
        AutoreleasePool::current().drain();
    }
    TouchDispatcher& touches() { return Director::shared().getTouchDispatcher(); }
    void tap(const Vec2& p, int id = 0)
    {
        touches().touchesBegan(id, p);
        touches().touchesEnded(id, p);
    }

    // Plain pointers: the retain in SetUp holds the scene, and the others live through their
    // parents, so a removed menu or item must not be used once the pool is drained.
    Scene* scene = nullptr;
    GameLayer* game = nullptr;
    MenuItemImage* item = nullptr;
    Menu* menu = nullptr;
    int fired = 0;
    Ref* lastSender = nullptr;
};

} // namespace

TEST_F(MenuTest, ShowsPressedWhileHeldAndFiresOnReleaseOverTheItem)
{
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    EXPECT_EQ(item->getContentSize(), Size(40, 30));

    // Press and release lie one point inside opposite corners of the item. Firing depends on the
    // release being over the item, not on it being where the press was.
    touches().touchesBegan(0, Vec2(701, 11));
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_EQ(fired, 0);
    touches().touchesEnded(0, Vec2(739, 39));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    // The menu swallowed the touch: the game layer below never saw it.
    EXPECT_EQ(game->began, 0);

    // Sliding off releases the look and the press; sliding back re-arms it.
    touches().touchesBegan(0, Vec2(720, 25));
    touches().touchesMoved(0, Vec2(600, 25));
    EXPECT_FALSE(item->isSelected());
    touches().touchesEnded(0, Vec2(600, 25));
    EXPECT_EQ(fired, 1);
    touches().touchesBegan(0, Vec2(720, 25));
    touches().touchesMoved(0, Vec2(600, 25));
    // The finger never lifted, so coming back over the item is enough to press it again.
    touches().touchesMoved(0, Vec2(725, 20));
    EXPECT_TRUE(item->isSelected());
    touches().touchesEnded(0, Vec2(725, 20));
    EXPECT_EQ(fired, 2);

    // Cancelled fires nothing.
    touches().touchesBegan(0, Vec2(720, 25));
    touches().touchesCancelled(0, Vec2(720, 25));
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, LeavesTouchesItDoesNotClaimToTheHandlersBelow)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        Vec2 where;
    };
    const Case cases[] = {
        {"miss", [] {}, Vec2(100, 100)},
        {"menu disabled", [this] { menu->setEnabled(false); }, Vec2(720, 25)},
        {"menu hidden", [this] { menu->setVisible(false); }, Vec2(720, 25)},
        {"item disabled", [this] { item->setEnabled(false); }, Vec2(720, 25)},
        {"item hidden", [this] { item->setVisible(false); }, Vec2(720, 25)},
    };
    for (const Case& c : cases) {
        // Each case starts from an enabled, visible menu and item, so a switch left off by the
        // case before can't explain the result.
        menu->setEnabled(true);
        menu->setVisible(true);
        item->setEnabled(true);
        item->setVisible(true);
        game->began = 0;
        fired = 0;
        c.setUp();
        tap(c.where);
        EXPECT_EQ(game->began, 1) << c.what;
        EXPECT_EQ(fired, 0) << c.what;
    }
}

TEST_F(MenuTest, OneFingerAtATimeAndDisablingMidPressFiresNothing)
{
    touches().touchesBegan(0, Vec2(720, 25));
    // A second finger on the same item goes on to the game.
    touches().touchesBegan(1, Vec2(721, 26));
    EXPECT_EQ(game->began, 1);
    touches().touchesEnded(1, Vec2(721, 26));
    EXPECT_EQ(fired, 0);
    // Disabled between press and release: the release must not fire, and the item must not stay
    // stuck in its pressed look.
    menu->setEnabled(false);
    touches().touchesEnded(0, Vec2(720, 25));
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, CallbackMayRemoveTheMenuAndIsUnregisteredOffStage)
{
    // The callback removes the very menu that is still handling the touch, so menu and item must
    // outlive the call.
    item->setCallback([this](Ref*) {
        ++fired;
        menu->removeFromParent();
    });
    tap(Vec2(720, 25));
    EXPECT_EQ(fired, 1);
    // After the drain the menu and item may be gone, so from here on only the counter and the game
    // layer are read.
    AutoreleasePool::current().drain();
    // The menu left the stage with its handler: the next tap reaches the game.
    tap(Vec2(720, 25));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(game->began, 1);
}

TEST_F(MenuTest, RefusesMissingPicturesAndNonItems)
{
    std::vector<std::string> lines;
    // The sink writes into the local list, so the previous sink must be back in place before the
    // list goes out of scope.
    LogSink previous = setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(MenuItemImage::create("no-such-button.png", "no-such-button.png"), nullptr);
    const std::size_t before = menu->getChildrenCount();
    menu->addChild(Node::create());
    setLogSink(previous);
    EXPECT_EQ(menu->getChildrenCount(), before);
    EXPECT_FALSE(lines.empty());
}

TEST_F(MenuTest, ImageItemShowsOnePictureForItsState)
{
    MenuItemImage* full = MenuItemImage::createWithNodes(picture("n"), picture("s"), picture("d"), nullptr);
    struct Case {
        bool enabled, selected;
        Node* shown;
    };
    const Case cases[] = {
        {true, false, full->getNormalImage()},
        {true, true, full->getSelectedImage()},
        {false, false, full->getDisabledImage()},
        {false, true, full->getDisabledImage()},
    };
    for (const Case& c : cases) {
        full->setEnabled(c.enabled);
        c.selected ? full->selected() : full->unselected();
        // Looks at all three pictures, since exactly one may be visible. Disabled wins over
        // selected: {false, true} shows the disabled picture.
        for (Node* image : {full->getNormalImage(), full->getSelectedImage(), full->getDisabledImage()}) {
            EXPECT_EQ(image->isVisible(), image == c.shown) << c.enabled << c.selected;
        }
    }
    // Without a pressed picture the normal one stays while held.
    MenuItemImage* plain = MenuItemImage::createWithNodes(picture("n"), nullptr, nullptr, nullptr);
    plain->selected();
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
}
