/*
 * Lets a script play a battle by touch and read its state back. holdJoystick and pressButton find
 * the control in the running battle and send began, moved and ended touches through the director's
 * dispatcher, rather than calling the player directly. A shared finger table remembers what is
 * down, on which control and where, so that a later call can move or lift it; releaseAll lifts
 * whatever is left. dumpBattle collects the stage, player, enemies and bullets as JSON.
 * registerAll connects the commands to a script driver and the dump to GameScriptCommands.
 */
#include "automation/BattleScriptCommands.h"

#include "RHGameControl/HButton.h"
#include "RHGameControl/HRocker.h"
#include "RHGameLayer/GameMainScene.h"
#include "RHGameLayer/SceneLayer.h"
#include "actors/BulletSprite.h"
#include "actors/Enemy.h"
#include "actors/EnemyBullet.h"
#include "actors/Player.h"
#include "automation/GameScriptCommands.h"
#include "data/EnemyData.h"
#include "data/GunData.h"
#include "data/MapDataManager.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TMXTiledMap.h"

#include <cmath>
#include <map>

namespace BattleScriptCommands {
namespace {

// Finger ids of their own, far from what a host hands out.
constexpr int kJoystickFinger = 9001;
// A button's finger id is this plus its tag, so a script can hold fire while it jumps and steers.
constexpr int kFirstButtonFinger = 9101;

struct HeldFinger {
    bool down = false;
    // Holding a reference keeps an ended battle's control in memory, so a new control cannot get
    // the same address and pass for the old one in forgetStale.
    engine::RefPtr<engine::Node> control;  // the control the finger is on
    engine::Vec2 at;
};
std::map<int, HeldFinger>& fingers()
{
    static std::map<int, HeldFinger> held;
    return held;
}

GameMainScene* runningBattle()
{
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene) return nullptr;
    // The battle layer is looked for among the scene's direct children only; on other screens the
    // result is null, which the commands report as an error.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* battle = dynamic_cast<GameMainScene*>(child)) return battle;
    }
    return nullptr;
}

engine::TouchDispatcher& touches()
{
    return engine::Director::shared().getTouchDispatcher();
}

// A finger left on a control of a battle that has ended is lifted first.
void forgetStale(int id, engine::Node* control)
{
    // An id not seen before gets a fresh entry here with `down` false, so nothing is lifted on
    // first use.
    HeldFinger& finger = fingers()[id];
    if (finger.down && finger.control.get() != control) {
        touches().touchesEnded(id, finger.at);
        finger = HeldFinger();
    }
}

// Compass bearings a little off the axes: right about 89°, down about 175°.
bool bearingFor(const std::string& direction, float& degrees)
{
    // Degrees run clockwise from straight up, which is why holdJoystick takes the sine for x and
    // the cosine for y.
    static const std::map<std::string, float> bearings = {{"right", 89}, {"down", 175}, {"left", 271}, {"up", 1}};
    auto it = bearings.find(direction);
    if (it == bearings.end()) return false;
    degrees = it->second;
    return true;
}

const std::map<std::string, int>& buttonTags()
{
    static const std::map<std::string, int> tags = {{"fire", BattleTag::kFireButton},
                                                    {"jump", BattleTag::kJumpButton},
                                                    {"cast", BattleTag::kCastButton},
                                                    {"skill", BattleTag::kSkillButton}};
    return tags;
}

// The player must not be null here; playerJson has checked it before calling.
nlohmann::json buffsJson(const Player* player)
{
    // Made an array at once, so a player without buffs gives [] and not null.
    nlohmann::json buffs = nlohmann::json::array();
    for (const Player::PendingBuff& buff : player->pendingBuffs())
        buffs.push_back({{"kind", buff.kind}, {"secondsLeft", buff.secondsLeft}});
    return buffs;
}

nlohmann::json playerJson(const Player* player, const HButton* skillButton)
{
    // A missing player becomes JSON null, while a missing skill button only makes "skillReady"
    // false.
    if (!player) return nullptr;
    return {{"x", player->getPositionX()},
            {"y", player->getPositionY()},
            {"width", player->getContentSize().width},
            {"height", player->getContentSize().height},
            {"facing", player->getUserAction()},
            {"jumpState", player->getJumpState()},
            {"jumpCount", player->getJumpCount()},
            {"jumpSpeed", player->getJumpSpeed()},
            {"fallSpeed", player->getFallSpeed()},
            {"lives", player->getLives()},
            {"dead", player->isDead()},
            {"anim", player->getCurrentAnim()},
            {"gunId", player->getGunId()},
            {"bullets", player->getLaveBulletNum()},
            {"magazines", player->getMagezineNum()},
            {"casts", player->getCastNumber()},
            {"skillReady", skillButton && skillButton->getButtonTouch()},
            {"skillKind", player->getSkillKind()},
            {"skillsReleased", player->getSkillsReleased()},
            {"buffs", buffsJson(player)}};
}

} // namespace

// Returns an empty string on success, else the message for the script. The same holds for
// pressButton.
std::string holdJoystick(const std::string& direction)
{
    GameMainScene* battle = runningBattle();
    HRocker* rocker = battle ? battle->getRocker() : nullptr;
    if (!rocker) return "no battle joystick on screen";
    forgetStale(kJoystickFinger, rocker);
    HeldFinger& finger = fingers()[kJoystickFinger];
    // Touches are sent in world coordinates, while the rocker gives its centre in its own space.
    const engine::Vec2 centre = rocker->convertToWorldSpace(rocker->getCentre());
    if (direction == "center") {
        // Centring means lifting the finger where it last was; with no finger down it succeeds
        // without sending a touch.
        if (finger.down) touches().touchesEnded(kJoystickFinger, finger.at);
        finger = HeldFinger();
        return {};
    }
    float degrees = 0;
    // Checked before a touch goes out, so an unknown word leaves a held stick as it was.
    if (!bearingFor(direction, degrees)) return "joystick takes left, right, down, up or center";
    const float radians = degrees * 3.14159265f / 180.0f;
    // With a radius of 100, "right" (89°) lands about 100 to the right of the centre and 1.7 above
    // it; "down" (175°) lands about 8.7 to the right and 99.6 below.
    const engine::Vec2 edge = centre + engine::Vec2(std::sin(radians), std::cos(radians)) * rocker->getRadius();
    // The finger goes down at the centre first and is then dragged to the edge. A stick already
    // held gets only the move, so going from left to right needs no lift.
    if (!finger.down) {
        touches().touchesBegan(kJoystickFinger, centre);
        finger.down = true;
        finger.control = rocker;
    }
    touches().touchesMoved(kJoystickFinger, edge);
    // Kept for the lift, which has to name a position as well.
    finger.at = edge;
    return {};
}

std::string pressButton(const std::string& name, bool down)
{
    auto tag = buttonTags().find(name);
    if (tag == buttonTags().end()) return "button takes fire, jump, skill or cast";
    GameMainScene* battle = runningBattle();
    HButton* button = battle ? battle->getButton(tag->second) : nullptr;
    // A release needs the button on screen too. A finger left over from an ended battle waits for
    // forgetStale or releaseAll.
    if (!button) return "no battle button " + name + " on screen";
    const int id = kFirstButtonFinger + tag->second;
    forgetStale(id, button);
    HeldFinger& finger = fingers()[id];
    if (down) {
        // Pressing a held button again succeeds without a second touch.
        if (finger.down) return {};
        engine::Vec2 at = button->getPosition();
        // Aims at the button's picture when there is one, treating the picture's position as an
        // offset from the button's own.
        if (engine::Sprite* face = button->getFace()) at = button->getPosition() + face->getPosition();
        // The sum is in the parent's space, so the parent converts it to world coordinates.
        at = button->getParent() ? button->getParent()->convertToWorldSpace(at) : at;
        touches().touchesBegan(id, at);
        finger.down = true;
        finger.control = button;
        finger.at = at;
    } else if (finger.down) {
        // Lifted where it was pressed, even if the button has moved since. Releasing a button that
        // is not held sends nothing and still succeeds.
        touches().touchesEnded(id, finger.at);
        finger = HeldFinger();
    }
    return {};
}

bool battleControlsShown()
{
    GameMainScene* battle = runningBattle();
    // The joystick stands for the controls as a whole; the buttons are not looked at.
    return battle && battle->getRocker();
}

void releaseAll()
{
    // Entries are reset in place rather than erased, which keeps the loop valid and lets go of the
    // controls they held.
    for (auto& [id, finger] : fingers()) {
        if (finger.down) touches().touchesEnded(id, finger.at);
        finger = HeldFinger();
    }
}

nlohmann::json dumpBattle()
{
    GameMainScene* battle = runningBattle();
    SceneLayer* stage = battle ? battle->getMySceneLayer() : nullptr;
    // JSON null tells a reader there is no battle, as opposed to a battle with empty lists. Past
    // this line both `battle` and `stage` can be used without a check.
    if (!stage) return nullptr;
    nlohmann::json enemies = nlohmann::json::array();
    for (engine::Ref* object : *stage->getEnemies()) {
        // The cast is unchecked, so the stage's enemy array must hold nothing but Enemy objects.
        auto* enemy = static_cast<Enemy*>(object);
        enemies.push_back({{"tag", enemy->getEnemyTag()},
                           {"id", enemy->getSpriteId()},
                           {"x", enemy->getPositionX()},
                           {"y", enemy->getPositionY()},
                           {"live", enemy->getEnemyIsLive()},
                           {"state", enemy->getEnemyState()},
                           {"life", enemy->getHitPoints()}});
    }
    // Every bullet in flight on the map: the guns' and the enemy shooters'.
    nlohmann::json bullets = nlohmann::json::array();
    // Without a map the list stays empty and the rest of the dump is still made.
    if (engine::TMXTiledMap* map = stage->getTiledMap()) {
        for (engine::Node* child : map->getChildren()) {
            // The map has other children as well, so bullets are picked by type. A gun bullet
            // without gun data reports gun id 0.
            if (auto* bullet = dynamic_cast<BulletSprite*>(child)) {
                bullets.push_back({{"kind", "gun"},
                                   {"x", bullet->getPositionX()},
                                   {"y", bullet->getPositionY()},
                                   {"direction", bullet->getDirection()},
                                   {"belong", bullet->getBelong()},
                                   {"gunId", bullet->getGun() ? bullet->getGun()->getGunId() : 0},
                                   {"hit", bullet->getHasHit()}});
            } else if (auto* shot = dynamic_cast<EnemyBullet*>(child)) {
                bullets.push_back({{"kind", "enemy"},
                                   {"x", shot->getPositionX()},
                                   {"y", shot->getPositionY()},
                                   {"direction", shot->getMyAct()},
                                   {"belong", BulletSprite::kOwnerEnemy}});
            }
        }
    }
    // Can be null, in which case "queueLeft" is reported as 0.
    StageData* data = stage->getStageData();
    return {{"talkOver", stage->getTalkOver()},
            {"killCount", stage->getKillCount()},
            {"liveEnemies", stage->getShowEnemyIndex()},
            {"queueLeft", data ? MapDataManager::shareMapDataManager()->getSprplusEnemyNumber(data) : 0},
            {"batchCount", stage->getBatchCount()},
            {"challengeTime", stage->getChallengeTime()},
            {"world", {stage->getWorldX(), stage->getWorldY()}},
            {"player", playerJson(stage->getUserPlayer(), battle->getButton(BattleTag::kSkillButton))},
            {"enemies", enemies},
            {"bullets", bullets}};
}

void registerAll(engine::ScriptDriver& driver)
{
    driver.registerCommand("joystick", [](const std::vector<std::string>& args, engine::ScriptContext&) -> std::string {
        if (args.size() != 1) return "usage: joystick left|right|down|up|center";
        return holdJoystick(args[0]);
    });
    driver.registerCommand("button", [](const std::vector<std::string>& args, engine::ScriptContext&) -> std::string {
        // The second word is checked here because pressButton takes a bool: without the check, a
        // misspelt "down" would count as a release.
        if (args.size() != 2 || (args[1] != "down" && args[1] != "up")) {
            return "usage: button fire|jump|skill|cast down|up";
        }
        return pressButton(args[0], args[1] == "down");
    });
    // Handed over as a function, so the battle is read when a dump is asked for and not at
    // registration.
    GameScriptCommands::setBattleDumpProvider(dumpBattle);
}

} // namespace BattleScriptCommands
