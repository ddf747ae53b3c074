#pragma once
// The settings panel: music and sound-effect switches kept in the user
// defaults ("mu_close", "sou_close"; true = off). Opened over the hub, or
// from the battle's pause menu (myTag 1), where it opens and closes without
// animation and hands the buttons back to the pause menu.
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

class PauseLayer;

class SettingLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "peoplechoose_2.json";
    static constexpr float kCloseDelay = 0.31f;

    ENGINE_CREATE_FUNC(SettingLayer)
    bool init() override;
    const char* getKindName() const override { return "SettingLayer"; }
    void onEnter() override;

    void buildAll();
    // Shows each switch's on or off button after the stored settings.
    void checkState();

    // Button handlers, touch ended only.
    void setMuClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void setSuClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void setVbClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void shutDown(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Action callbacks of the closing sequence.
    void playDong(engine::Node* node, void* data);
    void changeScene(engine::Node* node, void* data);

    int getMyTag() const { return _myTag; }
    void setMyTag(int tag) { _myTag = tag; }
    int getMytFlag() const { return _myFlag; }
    void setMyFlag(int flag) { _myFlag = flag; }
    // The pause menu that opened the panel (not retained: it outlives it).
    void setPauseLayer(PauseLayer* pauseLayer) { _pauseLayer = pauseLayer; }

    bool isMusicOn() const { return _musicOn; }
    bool isSoundOn() const { return _soundOn; }
    bool isVibrationOn() const { return _vibrationOn; }

protected:
    SettingLayer() = default;

private:
    int _myTag = 0;
    int _myFlag = -1;
    PauseLayer* _pauseLayer = nullptr;
    bool _musicOn = true;
    bool _soundOn = true;
    bool _vibrationOn = true;
    bool _built = false;
    bool _closing = false;
    engine::ui::Widget* _musicOnButton = nullptr;
    engine::ui::Widget* _musicOffButton = nullptr;
    engine::ui::Widget* _soundOnButton = nullptr;
    engine::ui::Widget* _soundOffButton = nullptr;
    engine::ui::Widget* _vibrationOnButton = nullptr;
    engine::ui::Widget* _vibrationOffButton = nullptr;
};
