#pragma once
// The mode-selection hub: every menu returns here. It starts the three game
// modes, opens achievements, settings, shop and about, offers the daily
// login reward when one is due and starts the first-run guide.
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
}

class ModuleChooseLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "welcomescreen_2.json";
    // The guide arrow over the story button.
    static constexpr int kArrowTag = 1000;
    // Button tags: what each of the seven buttons opens.
    enum ButtonTag {
        kTagStory = 0,
        kTagChallenge = 1,
        kTagNetwork = 2,
        kTagSettings = 3,
        kTagAchievements = 4,
        kTagShop = 5,
        kTagAbout = 6,
    };

    ENGINE_CREATE_FUNC(ModuleChooseLayer)
    // A new scene holding a new hub (autoreleased), or null.
    static engine::Scene* scene();

    bool init() override;
    const char* getKindName() const override { return "ModuleChooseLayer"; }
    void onEnter() override;

    // Loads the layout, wires the seven buttons, starts the guide and offers
    // the daily reward when it is due.
    void buildAll();

    // The seven buttons' handler (touch ended only); the tag decides.
    void changeScene(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Touch-enables or disables all seven buttons; child panels call it with
    // true when they close.
    void setChEnbled(bool enabled);
    // Touch-enables or disables the story button only.
    void setModelEnable(bool enabled);
    // The guide's arrow over the story button.
    void addModArrow();
    // The back key: the exit confirmation.
    void keyBackClicked() override;

    // The buttons in the order they were wired (tags 0, 1, 2, 4, 3, 5, 6).
    engine::Array* getButtons() const { return _buttons.get(); }
    bool isGuideActive() const { return _guide; }

protected:
    ModuleChooseLayer() = default;

private:
    void wireButton(engine::ui::Widget* group, const char* groupName, const char* name, int tag);
    void offerDailyReward();
    void openRewardPanel(int dayIndex);

    engine::RefPtr<engine::Array> _buttons;
    engine::ui::Widget* _storyButton = nullptr;  // inside the layout tree
    bool _guide = false;
    bool _built = false;
};
