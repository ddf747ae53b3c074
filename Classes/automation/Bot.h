#pragma once
// A player that plays the running battle through the same controls and
// touches a person uses (the joystick and button helpers of the battle's
// script commands): it dismisses the dialogue, chases the nearest enemy
// along the stage's platforms, jumps and drops to reach it, fires, and keeps
// out of pits. Since enemies die by falling, it keeps to floors they can be
// pushed off to their death and lets enemies above come down to it there. It exists to test and balance stages: two seconds after a
// battle ends (once the result screen has paid) it writes one JSON line, e.g.
//   {"bot":"battle","stage":101,"map":100,"mode":1,"won":true,"frames":5312,
//    "livesLost":0,"kills":6,"coins":200}
#include "automation/BotPlanner.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class ScriptDriver;
}
class Player;
class SceneLayer;

class Bot {
public:
    static Bot& shared();

    // Starts (or stops) playing every frame. Turning it off lifts its fingers.
    void setEnabled(bool on);
    bool isEnabled() const { return _enabled; }

    // Where the report lines go (standard output by default).
    void setReportStream(std::ostream* out) { _report = out; }
    // End the run after the first battle report (the `--bot` run without a
    // script, which would otherwise idle on the result screen forever).
    void setEndAfterBattle(bool end) { _endAfterBattle = end; }
    // With no battle running, start one a few frames after launch: the
    // mode, map, stage and character progress holds, else story stage 101
    // of map 100 with character 1 (the `--bot` run without a script).
    void setStartBattle(bool start) { _startBattle = start; }

    // `bot on|off|battle` (battle: on, and end the run after this battle).
    static void registerCommand(engine::ScriptDriver& driver);

    // One frame of play; the bot's own timer calls it after the frame's
    // updates, and tests may call it directly.
    void frame();

    // The stage's collision layer as the planner reads it.
    static bot::StageGrid gridOf(SceneLayer* layer);
    // What the planner sees of the running battle.
    static bot::BattleView viewOf(SceneLayer* layer);

    int battleFrames() const { return _frames; }
    int reportsWritten() const { return _reports; }
    // Frames between the end of a battle and its report.
    static constexpr int kSettleFrames = 120;
    // The endless challenges end only with the player's last fall: after
    // this long the bot walks into a pit until they are settled.
    static constexpr int kEndlessFrames = 60 * 60 * 3;
    static constexpr int kRepressFrames = 120;
    const bot::Command& lastCommand() const { return _last; }

    // The result screens report here (through the battle's hooks).
    void battleEnded(int state, bool won, int kills);

private:
    Bot() = default;
    void startWatching(SceneLayer* layer);
    void apply(const bot::Command& command);
    void releaseControls();
    void installResultSpies();
    void tapDialogue();
    void startBattle();
    void writeReport();
    // Taps the skill button when it is ready and the skill would go off.
    void useSkill(SceneLayer* layer, Player* player);

    bool _enabled = false;
    bool _endAfterBattle = false;
    bool _startBattle = false;
    int _idleFrames = 0;
    std::ostream* _report = nullptr;
    SceneLayer* _layer = nullptr;  // the battle being played; compared, never dereferenced once gone
    std::unique_ptr<bot::Planner> _planner;
    bot::Command _last;
    bool _reported = false;
    int _settleFrames = -1;      // counting down to the pending report; -1 none
    std::string _pendingReport;  // the report without its coins
    int _coinsAtStart = 0;
    int _frames = 0;
    int _livesAtStart = 0;
    int _livesNow = 0;
    int _mode = 0;
    int _map = 0;
    int _stage = 0;
    int _reports = 0;
    int _dialogueTap = 0;   // frames until the next dialogue tap; -1 finger down
    bool _fireDown = false;
    bool _jumpDown = false;
    bool _castDown = false;
    bool _skillDown = false;
    bot::Move _joystick = bot::Move::Stand;
};
