#pragma once
// The seven-day login calendar, opened by the mode-selection hub over
// itself when a reward is due. Its one button pays today's coins, ticks the
// day, and closes the panel; there is no other way out.
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

#include <vector>

class LoginRewardScene : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "login.json";
    static constexpr const char* kCellFile = "login_1.json";
    static constexpr int kDays = 7;
    static constexpr float kCloseDelay = 0.8f;

    ENGINE_CREATE_FUNC(LoginRewardScene)
    bool init() override;
    const char* getKindName() const override { return "LoginRewardScene"; }

    // Index (0-6) of the day offered; set before setLoginRewardView().
    int getNowDate() const { return _nowDate; }
    void setNowDate(int dayIndex) { _nowDate = dayIndex; }
    // Fills the strip with the seven day cells.
    void setLoginRewardView();

    // "lingqu": claim today's reward (touch ended, first tap only).
    void buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Re-enables the hub's buttons and removes the panel.
    void disAppear();

    bool isClaimed() const { return _claimed; }

protected:
    LoginRewardScene() = default;

private:
    int _nowDate = 0;
    bool _guide = false;
    bool _claimed = false;
    engine::ui::Widget* _strip = nullptr;       // "ScrollView", inside the layout
    engine::ui::Widget* _claimButton = nullptr; // "lingqu"
    engine::ui::Widget* _todayCell = nullptr;   // the cell of day _nowDate
    std::vector<engine::ui::Widget*> _cells;    // children of the strip
};
