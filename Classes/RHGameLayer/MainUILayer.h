#pragma once
// The battle HUD across the top of the screen: lives, throwables and rounds
// in the magazine, each an icon with a number, and the pause button, which
// pauses the director and opens the pause overlay.
#include "engine/nodes/Layer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Ref;
}
class GameMainScene;
class Number;

class MainUILayer : public engine::LayerColor {
public:
    static MainUILayer* createUILayer(int life, int bulletNum, int castNum);
    bool initUILayer(int life, int bulletNum, int castNum);
    const char* getKindName() const override { return "MainUILayer"; }

    virtual bool getBeChallenge() const { return _beChallenge; }
    virtual void setBeChallenge(bool beChallenge) { _beChallenge = beChallenge; }

    void showView(int life, int bulletNum, int castNum);
    void updateView(int life, int bulletNum, int castNum);
    void updateLife(int life);
    void updatecastNum(int castNum);
    void updatebulletNum(int bulletNum);

    void pauseGame();
    void resumeGame();
    void pauseClicked(engine::Ref* sender);

    virtual GameMainScene* getMainScene() const { return _mainScene; }
    virtual void setMainScene(GameMainScene* mainScene) { _mainScene = mainScene; }

    Number* getLifeNumber() const { return _lifeNumber; }
    Number* getCastNumber() const { return _castNumber; }
    Number* getBulletNumber() const { return _bulletNumber; }
    engine::Menu* getPauseMenu() const { return _pauseMenu; }
    engine::MenuItemImage* getPauseItem() const { return _pauseItem; }

protected:
    MainUILayer() = default;

private:
    bool _beChallenge = false;
    Number* _lifeNumber = nullptr;    // child
    Number* _castNumber = nullptr;    // child
    Number* _bulletNumber = nullptr;  // child
    engine::Menu* _pauseMenu = nullptr;  // child
    engine::MenuItemImage* _pauseItem = nullptr;  // in the menu
    GameMainScene* _mainScene = nullptr;  // the parent battle layer
};
