/*
 * Builds and feeds the battle HUD, and stops and restarts the game for its pause button.
 * createUILayer lays out three icons with a Number beside each and readies the numbers through
 * showView; later updates only pass new values on to them. pauseGame and resumeGame mirror each
 * other over the pause menu, the battle's controls, the director and the sound. Both do nothing
 * while _beChallenge is set, and both reach the controls through _mainScene, which has to be set
 * separately after creation.
 */
#include "RHGameLayer/MainUILayer.h"

#include "RHGameLayer/GameMainScene.h"
#include "RHGameLayer/Number.h"
#include "RHGameLayer/PauseLayer.h"
#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/formats/UserDefaults.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

#include <new>

namespace {

constexpr float kIconMargin = 35;
constexpr float kIconGap = 50;
constexpr float kNumberY = 7;
constexpr int kPauseOverlayZ = 20;

engine::Size sizeOf(engine::Node* node)
{
    return node ? node->getContentSize() : engine::Size();
}

// The number returned draws nothing yet: it has no glyphs until showView gives it a key.
Number* makeNumber(engine::Node* parent, float x)
{
    Number* number = Number::create();
    if (!number) return nullptr;
    number->setPosition(x, kNumberY);
    parent->addChild(number);
    return number;
}

bool musicSwitchedOff()
{
    return engine::UserDefaults::shared().getBoolForKey(UserDefaultKey::kMusicClosed, false);
}

} // namespace

// The layer returned is autoreleased, so the caller must add it to a parent or retain it. If the
// setup fails, the layer is deleted here and the caller gets null.
MainUILayer* MainUILayer::createUILayer(int life, int bulletNum, int castNum)
{
    auto* layer = new (std::nothrow) MainUILayer();
    if (layer && layer->initUILayer(life, bulletNum, castNum)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MainUILayer::initUILayer(int life, int bulletNum, int castNum)
{
    _beChallenge = false;
    const engine::Size win = engine::Director::shared().getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), win.width, win.height)) return false;

    // A missing icon is logged by the texture cache; the HUD still shows
    // its numbers where the icon would have been.
    engine::Sprite* lifeIcon = engine::Sprite::create("icon_hp.png");
    engine::Sprite* castIcon = engine::Sprite::create("icon_grena.png");
    engine::Sprite* bulletIcon = engine::Sprite::create("icon_bullet.png");
    const engine::Size lifeSize = sizeOf(lifeIcon);
    const engine::Size castSize = sizeOf(castIcon);
    const engine::Size bulletSize = sizeOf(bulletIcon);
    // With icons 40 wide, the life icon is centred at x 35, the throwables at 40 + 35 + 50 = 125
    // and the rounds at 125 + 40 + 50 = 215. Each number is placed half an icon further right, at
    // 55, 145 and 235.
    const engine::Vec2 lifeAt(kIconMargin, lifeSize.height * 0.5f);
    const engine::Vec2 castAt(lifeSize.width + kIconMargin + kIconGap, castSize.height * 0.5f);
    const engine::Vec2 bulletAt(castAt.x + castSize.width + kIconGap, bulletSize.height * 0.5f);
    if (lifeIcon) {
        lifeIcon->setPosition(lifeAt);
        addChild(lifeIcon);
    }
    if (castIcon) {
        castIcon->setPosition(castAt);
        addChild(castIcon);
    }
    if (bulletIcon) {
        bulletIcon->setPosition(bulletAt);
        addChild(bulletIcon);
    }

    _lifeNumber = makeNumber(this, lifeAt.x + lifeSize.width * 0.5f);
    _castNumber = makeNumber(this, castAt.x + castSize.width * 0.5f);
    // The bullet number is placed by the throwables icon's width; the icons
    // share one size, so it starts right of its own icon all the same.
    _bulletNumber = makeNumber(this, bulletAt.x + castSize.width * 0.5f);

    // Shrinks the layer from the full window to a strip as high as the throwables icon.
    setContentSize(engine::Size(win.width, castSize.height));
    showView(life, bulletNum, castNum);

    _pauseItem = engine::MenuItemImage::create("push_button.png", "push_button.png",
                                               [this](engine::Ref* sender) { pauseClicked(sender); });
    if (_pauseItem) {
        const engine::Size button = _pauseItem->getContentSize();
        _pauseItem->setPosition(win.width - button.width, button.height * 0.5f);
    }
    _pauseMenu = engine::Menu::create(_pauseItem);
    if (_pauseMenu) {
        _pauseMenu->setPosition(0, 0);
        addChild(_pauseMenu);
    }
    return true;
}

void MainUILayer::showView(int life, int bulletNum, int castNum)
{
    // Number drops values until setKeyName has loaded its strip, so this loop must run before
    // updateView. The offset is the share of a glyph's width by which neighbours overlap: 0.3 sets
    // digits 34.5 * 0.7 = 24.15 apart, 0.1 sets them 31.05 apart.
    const struct {
        Number* number;
        float offsetX;
    } setups[] = {{_lifeNumber, 0.3f}, {_castNumber, 0.3f}, {_bulletNumber, 0.1f}};
    for (const auto& setup : setups) {
        if (!setup.number) continue;
        setup.number->setKeyName("number");
        setup.number->setOffsetX(setup.offsetX);
    }
    updateView(life, bulletNum, castNum);
}

void MainUILayer::updateView(int life, int bulletNum, int castNum)
{
    updateLife(life);
    updatebulletNum(bulletNum);
    updatecastNum(castNum);
}

void MainUILayer::updateLife(int life)
{
    if (_lifeNumber) _lifeNumber->setNumber(life);
}

void MainUILayer::updatecastNum(int castNum)
{
    if (_castNumber) _castNumber->setNumber(castNum);
}

void MainUILayer::updatebulletNum(int bulletNum)
{
    if (_bulletNumber) _bulletNumber->setNumber(bulletNum);
}

void MainUILayer::pauseClicked(engine::Ref* /*sender*/)
{
    pauseGame();
}

void MainUILayer::pauseGame()
{
    // resumeGame tests the same flag, so it must not change during a pause: set in between, it
    // would keep resumeGame from restarting the director.
    if (_beChallenge) return;
    if (_pauseMenu) _pauseMenu->setEnabled(false);
    if (_mainScene) _mainScene->setMyControlEnble(false);
    if (PauseLayer* overlay = PauseLayer::create()) {
        overlay->setMainUi(this);
        if (engine::Node* battle = _mainScene ? static_cast<engine::Node*>(_mainScene) : getParent()) {
            battle->addChild(overlay, kPauseOverlayZ);
        } else {
            engine::logError("MainUILayer: paused outside a battle, no pause overlay shown");
        }
    }
    engine::Director::shared().pause();
    if (!musicSwitchedOff()) {
        engine::AudioEngine::shared().pauseBackgroundMusic();
        engine::AudioEngine::shared().pauseAllEffects();
    }
}

void MainUILayer::resumeGame()
{
    if (_beChallenge) return;
    if (_pauseMenu) _pauseMenu->setEnabled(true);
    if (_mainScene) _mainScene->setMyControlEnble(true);
    engine::Director::shared().resume();
    // The setting is read afresh here: if the music was switched off during the pause, music and
    // effects both stay paused.
    if (!musicSwitchedOff()) {
        engine::AudioEngine::shared().resumeBackgroundMusic();
        engine::AudioEngine::shared().resumeAllEffects();
    }
}
