/*
 * Builds a row of day cells and handles the single claim that closes the panel. The owner calls
 * init() through create(), adds the panel to itself, sets the day index and then calls
 * setLoginRewardView(), which reads that index. A finished touch on the button pays the coins,
 * stores the progress and schedules disAppear(), which unlocks the hub before the panel leaves it.
 * The raw widget pointers refer to nodes inside the panel's own tree.
 */
#include "menus/LoginRewardScene.h"

#include "data/GameData.h"
#include "data/GameTool.h"
#include "data/LoginRewardDataManager.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/formats/UserDefaults.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIReader.h"
#include "menus/DuiGouEffect.h"
#include "menus/ModuleChooseLayer.h"

#include <cstdio>

namespace {

constexpr float kFirstCellX = -25;
constexpr float kCellPitch = 83;
constexpr float kCellY = 10;
constexpr float kTickY = 130;
// Half the tick's width, so it sits over the middle of the cell.
constexpr float kTickHalfWidth = 20;

// Text beyond 31 characters is cut off by snprintf; the short file names and numbers built here
// fit.
std::string formatted(const char* format, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The cast also fails when the widget exists but is not an ImageView, so both cases are logged and
// the cell keeps its default picture.
void setPicture(engine::ui::Widget* cell, const char* name, const std::string& picture)
{
    auto* image = dynamic_cast<engine::ui::ImageView*>(cell->seekByName(name));
    if (!image) {
        engine::logError("LoginRewardScene: %s has no picture %s", LoginRewardScene::kCellFile, name);
        return;
    }
    image->loadTexture(picture);
}

void setShown(engine::ui::Widget* cell, const char* name, bool shown)
{
    if (engine::ui::Widget* widget = cell->seekByName(name)) {
        widget->setVisible(shown);
    } else {
        engine::logError("LoginRewardScene: %s has no widget %s", LoginRewardScene::kCellFile, name);
    }
}

} // namespace

bool LoginRewardScene::init()
{
    if (!engine::Layer::init()) return false;
    _guide = GameData::sharedGameData()->getPlayerGuide();

    engine::ui::Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    // Without its layout the panel could never be claimed and closed, and
    // the hub would stay locked behind it.
    if (!ui) return false;
    addChild(ui);

    // A missing strip is only logged, because claiming works without it. A missing button fails
    // init(), since nothing else starts the closing sequence.
    _strip = root->seekByName("ScrollView");
    if (!_strip) engine::logError("LoginRewardScene: %s has no ScrollView for the days", kLayoutFile);
    _claimButton = root->seekByName("lingqu");
    if (!_claimButton) {
        engine::logError("LoginRewardScene: %s has no claim button lingqu", kLayoutFile);
        return false;
    }
    _claimButton->addTouchEventListener(this, &LoginRewardScene::buttonClicked);
    return true;
}

void LoginRewardScene::setLoginRewardView()
{
    if (!_strip) return;
    // Called again, the strip starts over rather than stacking a second row.
    for (engine::ui::Widget* cell : _cells) cell->removeFromParent();
    _cells.clear();
    // These are raw pointers to cells just removed. If the loop below stops early, a stale one
    // would otherwise reach buttonClicked().
    _todayCell = nullptr;

    LoginRewardDataManager* rewards = LoginRewardDataManager::sharedLoginRewardDataManager();
    for (int day = 0; day < kDays; ++day) {
        engine::ui::Widget* cell = engine::ui::UIReader::shared().widgetFromFile(kCellFile);
        if (!cell) {
            engine::logError("LoginRewardScene: cannot build a day cell from %s", kCellFile);
            return;
        }
        // Day 0 sits at x = -25, day 3 at -25 + 83 * 3 = 224 and day 6 at 473.
        cell->setPosition(engine::Vec2(kFirstCellX + kCellPitch * static_cast<float>(day), kCellY));
        _strip->addChild(cell);
        _cells.push_back(cell);

        LoginRewardData* reward = rewards->getLoginRewardDataWithId(day);
        if (!reward) engine::logError("LoginRewardScene: loginList.plist has no reward %d", day);
        // Day indices start at 0 but picture names at 1: day 0 loads reward_1.png and day_01.png.
        setPicture(cell, "reward", formatted("reward_%d.png", day + 1));
        if (engine::ui::Widget* cost = cell->seekByName("cost")) {
            cost->setText(formatted("%d", reward ? reward->getReward() : 0));
        } else {
            engine::logError("LoginRewardScene: %s has no label cost", kCellFile);
        }
        setPicture(cell, "day", formatted("day_0%d.png", day + 1));
        // The tick starts hidden and is shown again only for a received day other than today's.
        // Today's cell gets the frame instead, and its tick arrives as an effect after the claim.
        setShown(cell, "duihao", false);
        if (day == _nowDate) {
            setShown(cell, "kuang_1", true);
            _todayCell = cell;
        } else {
            setShown(cell, "kuang_1", false);
            if (reward && reward->getIsReceive() == 1) setShown(cell, "duihao", true);
        }
    }
}

void LoginRewardScene::buttonClicked(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType type)
{
    if (type != engine::ui::TouchEventType::Ended || _claimed) return;
    // Raised before anything is paid, so a further touch event cannot pay the same day twice.
    _claimed = true;
    if (_claimButton) _claimButton->setTouchEnabled(false);

    if (LoginRewardData* reward =
            LoginRewardDataManager::sharedLoginRewardDataManager()->getLoginRewardDataWithId(_nowDate)) {
        // Paid before it is marked as received: a kill between the two
        // saves offers the day again rather than losing its coins.
        GameData::sharedGameData()->addCoin(reward->getReward());
        reward->setIsReceive(1);
        reward->setReceiveTime(GameTool::sharedGameTool()->get_data_now());
        LoginRewardDataManager::sharedLoginRewardDataManager()->saveLoginRewardDataWithKey(reward);
    } else {
        engine::logError("LoginRewardScene: no reward %d to pay; the day counts as taken", _nowDate);
    }
    engine::UserDefaults& defaults = engine::UserDefaults::shared();
    // The stored value counts claimed days, so it is also the next index to offer. Claiming index
    // 2 stores 3; claiming index 6 stores 7, which the hub reads as a finished calendar.
    defaults.setIntegerForKey(UserDefaultKey::kGetRewardTimes, _nowDate + 1);
    defaults.flush();

    if (_strip && _todayCell) {
        // The cell's position is relative to the strip, so both are added. With the strip at 100,
        // the cell of day 2 at 141 and a width of 80, x is 100 + 141 + 40 - 20 = 261.
        const float x = _strip->getPosition().x + _todayCell->getPosition().x +
                        _todayCell->getContentSize().width / 2 - kTickHalfWidth;
        engine::log("X IS %f", x);
        if (DuiGouEffect* tick = DuiGouEffect::create()) {
            tick->setPosition(engine::Vec2(x, kTickY));
            addChild(tick, 5);
        }
    }
    // The delay leaves the tick on screen for 0.8 seconds before the panel goes.
    runAction(engine::Sequence::create(engine::DelayTime::create(kCloseDelay),
                                       engine::CallFunc::create([this] { disAppear(); })));
}

void LoginRewardScene::disAppear()
{
    // The parent must be looked up before removeFromParent() detaches the panel. During the guide
    // only the story button comes back, otherwise all the hub's buttons do.
    if (auto* hub = dynamic_cast<ModuleChooseLayer*>(getParent())) {
        if (_guide) {
            hub->setModelEnable(true);
        } else {
            hub->setChEnbled(true);
        }
    }
    removeFromParent();
}
