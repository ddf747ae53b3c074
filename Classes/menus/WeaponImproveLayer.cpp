/*
 * Builds the upgrade window when it first enters a scene, then lets a tap on the upgrade button
 * buy the current character's next skill level. changeTex() fills the widgets from the skill
 * catalogue, once at build time and again after a purchase. The close button and reaching the top
 * level both lead to close(), which plays the closing animation, waits, and then refreshes the
 * parent and removes the window. Widgets missing from the layout stay null, so each use of one
 * checks it first.
 */
#include "menus/WeaponImproveLayer.h"

#include "data/AchieveDataManager.h"
#include "data/GameData.h"
#include "data/PlayerDataManager.h"
#include "data/SkillDataManager.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/UILayer.h"
#include "menus/GunChooseLayer.h"
#include "menus/ScreenNotice.h"

#include <string>

namespace {

using engine::ui::TouchEventType;
using engine::ui::Widget;

// Paying for any upgrade step, and reaching the top level.
const int kFirstUpgradeAchievement = 1016;
const int kTopLevelAchievement = 1017;
const int kTopSkillLevel = 5;

// A skill named "Fire" at level 3 reads "Fire:LV3".
std::string levelText(const SkillData* skill)
{
    return skill->getSkillName() + ":LV" + std::to_string(skill->getSkillLV());
}

// The cast gives null both for a null widget and for one that is not an ImageView, so either is
// skipped.
void showPicture(Widget* widget, const std::string& picture)
{
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(widget)) image->loadTexture(picture);
}

void completeAchievement(int id)
{
    AchieveDataManager* achievements = AchieveDataManager::sharedAchieveDataManager();
    AchieveData* achievement = achievements->getAchieveDataWithId(id);
    if (!achievement) {
        engine::log("WeaponImproveLayer: achievementList.plist has no achievement %d", id);
        return;
    }
    // Already complete, so nothing is saved again; improve() can call this on repeated taps.
    if (achievement->getWhetherFinish() == 1) return;
    achievement->setWhetherFinish(1);
    achievements->saveAchieveDataWithId(id, "whetherComplete", 1);
}

Character* currentCharacter()
{
    return PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(GameData::sharedGameData()->getNpcId());
}

} // namespace

WeaponImproveLayer::~WeaponImproveLayer() = default;

bool WeaponImproveLayer::init()
{
    return engine::Layer::init();
}

void WeaponImproveLayer::onEnter()
{
    engine::Layer::onEnter();
    if (!_built) buildAll();
}

void WeaponImproveLayer::buildAll()
{
    // Set before the layout is loaded: a later entry neither builds a second window nor retries a
    // failed load.
    _built = true;
    Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    if (!ui) return;
    _root = root;
    addChild(ui);
    if (auto* animation = engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "window")) {
        animation->play();
    }

    // Logs a missing widget and returns null, so the rest of the window still works without it.
    auto find = [root](const char* path) {
        Widget* widget = root->seekByPath(path);
        if (!widget) engine::log("WeaponImproveLayer: %s has no widget %s", kLayoutFile, path);
        return widget;
    };
    _currentLabel = find("background/Panel_1/Label");
    _currentIcon = find("background/Panel_1/ImageView_1");
    _nextLabel = find("background/Panel_2/Label");
    _nextIcon = find("background/Panel_2/ImageView_1");
    _priceLabel = find("background/Label");
    _upgradeButton = find("background/upgrade");
    _closeButton = find("background/shutdown");
    if (_upgradeButton) {
        _upgradeButton->setTouchEnabled(true);
        _upgradeButton->addTouchEventListener(this, &WeaponImproveLayer::improve);
    }
    if (_closeButton) {
        engine::log("EXIST");
        _closeButton->setTouchEnabled(true);
        _closeButton->addTouchEventListener(this, &WeaponImproveLayer::shutDown);
    }
    // Must come after the lookups above, since changeTex() writes into the widgets they stored.
    changeTex(GameData::sharedGameData()->getNpcId());
}

void WeaponImproveLayer::changeTex(int characterId)
{
    Character* character = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(characterId);
    SkillDataManager* skills = SkillDataManager::sharedSkillDataManager();
    // An unknown character gives a null skill, so the one check below covers both failures.
    SkillData* skill = character ? skills->getSkillDataWithId(character->getSkillId()) : nullptr;
    if (!skill) {
        engine::logError("WeaponImproveLayer: no skill to show for character %d", characterId);
        return;
    }
    showPicture(_currentIcon.get(), skill->getSkillIcon());
    if (_currentLabel) _currentLabel->setText(levelText(skill));
    // -1 marks the last level: only the current side has been refreshed, and the price and
    // next-level widgets stay as they were.
    if (skill->getNextSkillId() == -1) return;

    SkillData* next = skills->getSkillDataWithId(skill->getNextSkillId());
    if (!next) {
        engine::logError("WeaponImproveLayer: skill %d names next level %d, which skillList.plist lacks",
                         skill->getSkillId(), skill->getNextSkillId());
        return;
    }
    if (_upgradeButton) _upgradeButton->setVisible(true);
    if (_priceLabel) {
        _priceLabel->setVisible(true);
        // The price of a step is stored with the level being left, not with the one being bought;
        // improve() charges the same value.
        _priceLabel->setText(std::to_string(skill->getSkillPoint()));
    }
    if (_nextIcon) {
        _nextIcon->setVisible(true);
        showPicture(_nextIcon.get(), next->getSkillIcon());
    }
    if (_nextLabel) {
        _nextLabel->setVisible(true);
        _nextLabel->setText(levelText(next));
    }
}

void WeaponImproveLayer::improve(Widget* /*sender*/, TouchEventType type)
{
    // Taps are ignored while the closing animation runs, so nothing can be bought from a window
    // that is going away.
    if (type != TouchEventType::Ended || _closing) return;
    Character* character = currentCharacter();
    SkillDataManager* skills = SkillDataManager::sharedSkillDataManager();
    SkillData* skill = character ? skills->getSkillDataWithId(character->getSkillId()) : nullptr;
    if (!skill) return;

    const int roleId = GameData::sharedGameData()->getNpcId();
    const int next = skill->getNextSkillId();
    if (next != -1) {
        // With a price of 500, a balance of 500 buys the level and leaves 0, while 499 only brings
        // up the notice.
        const int price = skill->getSkillPoint();
        const int coins = GameData::sharedGameData()->getCoin();
        // A next level the catalogue lacks would leave the character without
        // a skill, so it is refused before any coin is spent.
        if (coins >= price && skills->getSkillDataWithId(next)) {
            // The level is saved before the coins are taken, so a kill
            // between the two saves never costs coins for nothing.
            character->setSkillId(next);
            PlayerDataManager::sharedPlayerDataManager()->insertOrUpdatePlayerData(character, std::to_string(roleId));
            PlayerDataManager::sharedPlayerDataManager()->setRoleSkill(roleId, next);
            GameData::sharedGameData()->addCoin(-static_cast<long long>(price));
            // Shows the level just bought with the price of the step after it, so the next tap
            // buys from there.
            changeTex(roleId);
            // The balance and skill level behind the window follow at once.
            if (auto* parent = dynamic_cast<GunChooseLayer*>(getParent())) parent->changeSkillTex(0);
        } else if (coins < price) {
            ScreenNotice::show(this, "游戏币不足，升级需要" + std::to_string(price) + "游戏币");
        }
        completeAchievement(kFirstUpgradeAchievement);
    }

    // Looked up again because the purchase may have changed the skill id: a step from level 4 to 5
    // is seen here as level 5, which completes the achievement and closes the window in the same
    // tap.
    SkillData* now = skills->getSkillDataWithId(character->getSkillId());
    if (now && now->getSkillLV() == kTopSkillLevel) {
        completeAchievement(kTopLevelAchievement);
        close();
    }
}

void WeaponImproveLayer::shutDown(Widget* /*sender*/, TouchEventType type)
{
    if (type != TouchEventType::Ended) return;
    close();
}

// Runs the closing sequence once, however often it is asked for; _closing is not reset, so a
// closing window cannot be reopened.
void WeaponImproveLayer::close()
{
    if (_closing) return;
    _closing = true;
    // The 0.51 s wait leaves time for the "back" animation to be seen. disPear() has to be last,
    // because it takes the node running this sequence out of its parent.
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* n, void* d) { playDong(n, d); }, nullptr),
        engine::DelayTime::create(0.51f),
        engine::CallFuncND::create([this](engine::Node* n, void* d) { disPear(n, d); }, nullptr)));
}

void WeaponImproveLayer::playDong(engine::Node* /*node*/, void* /*data*/)
{
    // A layout without this animation closes all the same, after the same wait.
    if (auto* animation = engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "back")) {
        animation->play();
    }
}

void WeaponImproveLayer::disPear(engine::Node* /*node*/, void* /*data*/)
{
    if (auto* parent = dynamic_cast<GunChooseLayer*>(getParent())) {
        // Done before removeFromParent(), while getParent() still gives the layer to refresh.
        parent->changeSkillTex(0);
        parent->setChildEnbled(true);
    } else {
        engine::logError("WeaponImproveLayer: the skill window is not on a GunChooseLayer");
    }
    // Kept as the last statement: the parent's reference may be the last one, so no member may be
    // touched after it.
    removeFromParent();
}
