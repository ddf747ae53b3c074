/*
 * Turns the planner's decisions into touches on a running battle, once per scheduler frame, and
 * reports how the battle went. Each frame builds a fresh view of the battle layer, asks the
 * planner for a command and presses or lifts only what differs from the fingers recorded as down.
 * Spies wrapped around the result-screen hooks signal the end of a battle, which freezes play and
 * starts a countdown to the report. A change of layer pointer marks a new battle and resets the
 * counters and the planner, so everything per battle hangs on that comparison.
 */
#include "automation/Bot.h"

#include "RHGameControl/HButton.h"
#include "RHGameLayer/BattleHooks.h"
#include "RHGameLayer/GameMainScene.h"
#include "RHGameLayer/SceneLayer.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "automation/BattleScriptCommands.h"
#include "app/GameManager.h"
#include "data/GameLoader.h"
#include "data/UserDataManager.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/host/ScriptDriver.h"
#include "engine/nodes/TMXTiledMap.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace {

constexpr const char* kTimerKey = "bot.frame";
constexpr int kDialogueFinger = 9301;
// Idle frames between lifting the dialogue finger and pressing it again; with the down and up
// frames a full tap cycle takes 22 frames.
constexpr int kDialogueTapEvery = 20;
// Long enough for the title screen to have loaded the catalogues.
constexpr int kStartAfterFrames = 5;

// The bot's timer needs an engine object to hang on.
class BotClock : public engine::Ref {
public:
    static BotClock& shared()
    {
        static BotClock* clock = new BotClock();  // lives for the whole run
        return *clock;
    }
};

// Wrappers around the result-screen hooks: they tell the bot how the
// battle ended and then build the screen as before.
struct ResultSpy {
    // The hook that was installed before the spy; it may be empty, in which case the spy returns a
    // null scene.
    std::function<engine::Scene*(int, int, int, int)> next;
    engine::Scene* operator()(int state, int mapId, int stageId, int killCount) const
    {
        Bot::shared().battleEnded(state, state == BattleGameState::kVictory, killCount);
        return next ? next(state, mapId, stageId, killCount) : nullptr;
    }
};
struct ChallengeResultSpy {
    std::function<engine::Scene*(const ChallengeOutcome&)> next;
    engine::Scene* operator()(const ChallengeOutcome& outcome) const
    {
        SceneLayer* layer = GameMainScene::getSceneLayer();
        // The kill count passed here matters only when there is no layer and is then -1, since
        // battleEnded reads the count from the layer itself whenever one exists.
        Bot::shared().battleEnded(outcome.victory ? BattleGameState::kVictory : BattleGameState::kDefeat,
                                  outcome.victory, layer ? layer->getKillCount() : -1);
        return next ? next(outcome) : nullptr;
    }
};

// Stand leaves the switch and shares the final return, so standing is expressed by lifting the
// thumb.
const char* joystickWord(bot::Move move)
{
    switch (move) {
    case bot::Move::Left: return "left";
    case bot::Move::Right: return "right";
    case bot::Move::Down: return "down";
    case bot::Move::Stand: break;
    }
    return "center";
}

} // namespace

Bot& Bot::shared()
{
    static Bot bot;
    return bot;
}

void Bot::setEnabled(bool on)
{
    engine::Scheduler& scheduler = engine::Scheduler::shared();
    if (on) {
        // The spies stay in place when the bot is switched off; battleEnded ignores their calls
        // while it is disabled.
        installResultSpies();
        scheduler.schedule([](float) { Bot::shared().frame(); }, &BotClock::shared(), kTimerKey, 0,
                           engine::kRepeatForever, 0, false);
    } else {
        // The timer is found by the same key and target it was scheduled with, so both must match
        // the call above.
        scheduler.unschedule(kTimerKey, &BotClock::shared());
        if (_enabled)
            releaseControls();
        // Forgetting the layer makes a later switch-on treat a battle still running as a new one,
        // with its counters starting over.
        _layer = nullptr;
    }
    _enabled = on;
}

void Bot::registerCommand(engine::ScriptDriver& driver)
{
    driver.registerCommand("bot", [](const std::vector<std::string>& args, engine::ScriptContext&) -> std::string {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off" && args[0] != "battle"))
            return "usage: bot on|off|battle";
        // Set on every valid call, so a plain "on" or "off" also cancels an earlier "battle"
        // request to end the run.
        Bot::shared().setEndAfterBattle(args[0] == "battle");
        Bot::shared().setEnabled(args[0] != "off");
        return {};
    });
}

// Can be called every frame: target<>() is non-null only when the hook already holds a spy, so a
// spy never wraps another spy directly, while a hook replaced by someone else is wrapped anew with
// the replacement as its next.
void Bot::installResultSpies()
{
    BattleHooks& hooks = battleHooks();
    if (!hooks.makeResultScene.target<ResultSpy>())
        hooks.makeResultScene = ResultSpy{hooks.makeResultScene};
    if (!hooks.makeChallengeResultScene.target<ChallengeResultSpy>())
        hooks.makeChallengeResultScene = ChallengeResultSpy{hooks.makeChallengeResultScene};
}

// Builds one string per map row, top row first, with one character per column. A cell is '1' or
// '2' when its tile has that collision value and '0' otherwise, so empty cells and tiles with
// other values both count as no floor. Without a map the grid has no rows.
bot::StageGrid Bot::gridOf(SceneLayer* layer)
{
    bot::StageGrid grid;
    engine::TMXTiledMap* map = layer ? layer->getTiledMap() : nullptr;
    if (!map)
        return grid;
    const int columns = static_cast<int>(map->getMapSize().width);
    const int rows = static_cast<int>(map->getMapSize().height);
    grid.tileWidth = map->getTileSize().width;
    grid.tileHeight = map->getTileSize().height;
    for (int row = 0; row < rows; ++row) {
        std::string line(static_cast<size_t>(columns), '0');
        for (int column = 0; column < columns; ++column) {
            const int gid = layer->tileIDFromtileCoordinate(engine::Vec2(static_cast<float>(column), static_cast<float>(row)));
            if (gid <= 0)
                continue;
            const std::string value = layer->collisionValueOfGid(gid);
            if (value == "1" || value == "2")
                line[static_cast<size_t>(column)] = value[0];
        }
        grid.rows.push_back(line);
    }
    return grid;
}

bot::BattleView Bot::viewOf(SceneLayer* layer)
{
    bot::BattleView view;
    Player* player = layer ? layer->getUserPlayer() : nullptr;
    if (!player) {
        // With no player the view is marked dead, which makes the planner return a command that
        // presses nothing.
        view.dead = true;
        return view;
    }
    view.player.position = player->getPosition();
    view.player.size = player->getUserSize();
    view.grounded = player->getJumpState() == JUMP_GROUNDED;
    view.rising = player->getJumpState() == JUMP_RISING;
    view.jumpCount = player->getJumpCount();
    // The planner compares this number with 3 for facing left and 4 for facing right.
    view.facing = player->getUserAction();
    view.dead = player->isDead();
    if (engine::Array* enemies = layer->getEnemies()) {
        for (engine::Ref* object : *enemies) {
            auto* enemy = static_cast<Enemy*>(object);
            if (!enemy->getEnemyIsLive() || !enemy->getParent())
                continue;
            view.enemies.push_back({enemy->getPosition(), enemy->getEnemySize()});
        }
    }
    return view;
}

void Bot::startWatching(SceneLayer* layer)
{
    _layer = layer;
    _planner = std::make_unique<bot::Planner>(gridOf(layer));
    _reported = false;
    _frames = 0;
    // Zero means the lives have not been read yet; they are filled in once a player exists.
    _livesAtStart = 0;
    _livesNow = 0;
    _dialogueTap = 0;
    GameData* data = GameData::sharedGameData();
    _mode = data->getSelectGameModel();
    _coinsAtStart = data->getCoin();
    _map = layer->getMapId();
    _stage = layer->getLayerId();
    // Falls count as deadly everywhere except in mode 3 with challenge 0; there the planner gives
    // up holding or seeking floors beside a pit.
    _planner->setFallsKill(!(_mode == 3 && data->getChallengeId() == 0));
}

void Bot::frame()
{
    if (!_enabled)
        return;
    // Counts down before anything else, so the report is written even when the battle's layer is
    // already gone. The test looks at the value before the decrement: set to 120, it reaches zero
    // on the 121st call, and -1 keeps it idle.
    if (_settleFrames >= 0 && _settleFrames-- == 0)
        writeReport();
    installResultSpies();  // the shell may have put its own hooks in since
    SceneLayer* layer = GameMainScene::getSceneLayer();
    if (!layer) {
        _layer = nullptr;
        // Counts only while a start is requested and no battle exists, so the battle starts on the
        // fifth such frame.
        if (_startBattle && ++_idleFrames == kStartAfterFrames)
            startBattle();
        return;
    }
    if (layer != _layer)
        startWatching(layer);
    if (_reported)
        return;
    // Dialogue frames count too, so the reported length and the endless limit include them.
    ++_frames;
    if (!layer->getTalkOver()) {
        tapDialogue();
        return;
    }
    Player* player = layer->getUserPlayer();
    if (!player)
        return;
    if (_livesAtStart == 0)
        _livesAtStart = player->getLives();
    _livesNow = player->getLives();
    // A touch that went down while an enemy's skill had the controls
    // switched off was refused, and moving that finger does nothing: lift
    // every finger now and then, so the next frame presses afresh.
    if (_frames % kRepressFrames == 0) {
        releaseControls();
        return;
    }
    const int challenge = GameData::sharedGameData()->getChallengeId();
    const bool endless = _mode == 3 && (challenge == 1 || challenge == 2);
    const std::string previousWhy = _last.why;
    // The limit is 60 * 60 * 3 = 10800 frames, three minutes at 60 frames a second; from the next
    // frame on the planner heads for a pit instead of fighting.
    _last = endless && _frames > kEndlessFrames ? _planner->walkOffTheMap(viewOf(layer)) : _planner->decide(viewOf(layer));
    if (_last.why != previousWhy)
        engine::logDebug("bot: frame %d at (%.0f, %.0f): %s", _frames, static_cast<double>(player->getPositionX()),
                         static_cast<double>(player->getPositionY()), _last.why.c_str());
    apply(_last);
    useSkill(layer, player);
}

void Bot::useSkill(SceneLayer* layer, Player* player)
{
    // The release takes a frame of its own, so a skill that is still ready is pressed again on the
    // following frame at the earliest.
    if (_skillDown) {
        BattleScriptCommands::pressButton("skill", false);
        _skillDown = false;
        return;
    }
    GameMainScene* battle = layer->getMainScene();
    HButton* button = battle ? battle->getButton(BattleTag::kSkillButton) : nullptr;
    if (button && button->getButtonTouch() && player->canReleaseSkill()) {
        BattleScriptCommands::pressButton("skill", true);
        _skillDown = true;
    }
}

void Bot::startBattle()
{
    _startBattle = false;
    if (!UserDataManager::sharedUserManager()->getUserDataWithId(1))
        GameLoader::shareGameLoader()->loadingPlist();
    GameData* data = GameData::sharedGameData();
    // The selection is all or nothing: if a single value is below 1, the whole set is replaced, so
    // a half-filled choice never mixes with the defaults.
    if (data->getSelectGameModel() < 1 || data->getMapId() < 1 || data->getLayerId() < 1 || data->getNpcId() < 1) {
        data->setSelectGameModel(1);
        data->setMapId(100);
        data->setLayerId(101);
        data->setNpcId(1);
        data->setChallengeId(-1);
    }
    engine::log("bot: starting mode %d map %d stage %d", data->getSelectGameModel(), data->getMapId(), data->getLayerId());
    GameManager::sharedManager()->changeGameState(GAME_STATE_BATTLE, -1);
}

// A negative counter means the finger is down and must be lifted on this call; otherwise the
// counter runs to zero and the next press follows. It starts at zero, so a new battle's dialogue
// is tapped on its first frame.
void Bot::tapDialogue()
{
    engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
    const engine::Vec2 middle(400, 300);
    if (_dialogueTap < 0) {
        touches.touchesEnded(kDialogueFinger, middle);
        _dialogueTap = kDialogueTapEvery;
    } else if (_dialogueTap-- == 0) {
        touches.touchesBegan(kDialogueFinger, middle);
        _dialogueTap = -1;
    }
}

// A press the controls did not take (the battle's scene is built but not on
// screen yet) is not remembered as held, so it is made again next frame.
void Bot::apply(const bot::Command& command)
{
    // The jump and the throw are taps: down on one frame, up on the next.
    if (_jumpDown) {
        BattleScriptCommands::pressButton("jump", false);
        _jumpDown = false;
    } else if (command.jump) {
        _jumpDown = BattleScriptCommands::pressButton("jump", true).empty();
    }
    // While a button is down the release wins over a new request, so a command that asks for a
    // throw on two frames running gives one press and one lift.
    if (_castDown) {
        BattleScriptCommands::pressButton("cast", false);
        _castDown = false;
    } else if (command.cast) {
        _castDown = BattleScriptCommands::pressButton("cast", true).empty();
    }
    // Fire is held rather than tapped, so only a change is sent, and the new state is recorded
    // only if the control accepted it.
    if (command.fire != _fireDown && BattleScriptCommands::pressButton("fire", command.fire).empty())
        _fireDown = command.fire;
    // Down is sent again on every frame that asks for it, even when already held; the other
    // directions are sent only on a change.
    if ((command.move != _joystick || command.move == bot::Move::Down) &&
        BattleScriptCommands::holdJoystick(joystickWord(command.move)).empty())
        _joystick = command.move;
}

void Bot::releaseControls()
{
    BattleScriptCommands::releaseAll();
    // The dialogue can finish while its finger is still down, and tapDialogue is no longer called
    // then, so the finger is lifted here.
    if (_dialogueTap < 0) {
        engine::Director::shared().getTouchDispatcher().touchesEnded(kDialogueFinger, engine::Vec2(400, 300));
        _dialogueTap = 0;
    }
    // The records must match the lifted fingers; a flag left set would make apply believe the
    // control is still held and skip the next press.
    _fireDown = false;
    _jumpDown = false;
    _castDown = false;
    _skillDown = false;
    _joystick = bot::Move::Stand;
}

void Bot::battleEnded(int state, bool won, int kills)
{
    // Only the first result of a battle counts; the flag is cleared when a new layer is watched.
    if (!_enabled || _reported)
        return;
    SceneLayer* layer = GameMainScene::getSceneLayer();
    // Covers a battle that ended before a frame had seen its layer; the lives at the start then
    // equal the lives now, and the loss is reported as 0.
    if (layer && layer != _layer)
        startWatching(layer);
    if (layer) {
        if (Player* player = layer->getUserPlayer())
            _livesNow = player->getLives();
        if (_livesAtStart == 0)
            _livesAtStart = _livesNow;
        // The result screen is handed the stage's enemy number; the stage
        // layer still knows how many fell.
        kills = layer->getKillCount();
    }
    _reported = true;
    // Needed here because frame returns early once the battle is reported and would not lift the
    // fingers itself.
    releaseControls();
    nlohmann::ordered_json line;
    line["bot"] = "battle";
    line["stage"] = _stage;
    line["map"] = _map;
    line["mode"] = _mode;
    line["won"] = won;
    line["state"] = state;
    line["frames"] = _frames;
    line["livesLost"] = _livesAtStart - _livesNow;
    line["kills"] = kills;
    _pendingReport = line.dump();
    _settleFrames = kSettleFrames;
}

void Bot::writeReport()
{
    nlohmann::ordered_json line = nlohmann::ordered_json::parse(_pendingReport);
    // Only the coins wait for the settling time, as the difference from the battle's start: 300
    // then and 500 now gives 200. The ordered JSON keeps them as the last field.
    line["coins"] = GameData::sharedGameData()->getCoin() - _coinsAtStart;
    _settleFrames = -1;
    ++_reports;
    std::ostream& out = _report ? *_report : std::cout;
    // std::endl flushes, so the line is out before the run may be ended below.
    out << line.dump() << std::endl;
    if (_endAfterBattle)
        engine::Director::shared().end();
}
