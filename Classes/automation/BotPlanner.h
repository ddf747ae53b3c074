#pragma once
// The bot's judgement, kept apart from the engine so it can be tried on a
// text grid: where the player stands, where its target stands, and which
// control to work this frame to get there and fight. It knows the player's
// moves only as a person does: run 3 points a frame, a jump of about 120
// points (a double jump about 175), a drop through platforms but not
// through ground, and bullets that fly straight along the player's facing.
#include "engine/base/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace bot {

// The stage's collision layer, rows top first: '0' empty, '1' platform
// (can be dropped through), '2' ground.
struct StageGrid {
    std::vector<std::string> rows;
    float tileWidth = 32;
    float tileHeight = 32;

    int rowCount() const { return static_cast<int>(rows.size()); }
    int columnCount() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    char cell(int column, int row) const;
    bool isFloor(int column, int row) const { const char c = cell(column, row); return c == '1' || c == '2'; }
    // The tile under a map point, the way the stage converts positions.
    int columnOf(float x) const;
    int rowOf(float y) const;
    // The map y of a row's top edge (where feet stand on it).
    float topOf(int row) const { return (static_cast<float>(rowCount()) - static_cast<float>(row)) * tileHeight; }
    // The first floor row below `row` in a column, -1 when the column falls
    // off the map.
    int floorBelow(int column, int row) const;
};

// A run of floor tiles in one row: somewhere to stand.
struct Segment {
    int row = -1;
    int first = 0;
    int last = -1;
    bool contains(int column) const { return column >= first && column <= last; }
    bool operator==(const Segment& o) const { return row == o.row && first == o.first && last == o.last; }
};

struct ActorView {
    engine::Vec2 position;  // lower-left corner of the body
    engine::Size size;
    float middleX() const { return position.x + size.width * 0.5f; }
};

struct BattleView {
    ActorView player;
    bool grounded = true;    // not in a jump (it may still be falling off a ledge)
    bool rising = false;     // in a jump, still going up
    int jumpCount = 0;
    int facing = 4;          // 3 left, 4 right
    bool dead = false;
    std::vector<ActorView> enemies;  // live ones
};

enum class Move { Stand, Left, Right, Down };

struct Command {
    Move move = Move::Stand;
    bool fire = false;
    bool jump = false;       // a new press of the jump button this frame
    bool cast = false;       // a new press of the throw button this frame
    std::string why;         // for logs and tests
};

// How a segment is left for another.
enum class Hop { None, DropThrough, WalkOffLeft, WalkOffRight, JumpUp, JumpGapLeft, JumpGapRight };

struct Step {
    Hop hop = Hop::None;
    int column = 0;      // where the hop starts (DropThrough, JumpUp)
    Segment to;
};

class Planner {
public:
    static constexpr float kSameLevel = 24.0f;     // feet within this: one level
    static constexpr float kCrowdDistance = 30.0f; // walk up to this close while shooting
    static constexpr float kPitMargin = 80.0f;     // a pit this close behind is too close
    // Shots reach a body whose middle is this far or more: a closer enemy
    // standing still this many frames makes the bot back off a while.
    static constexpr float kRoomDistance = 130.0f;
    static constexpr int kStillFrames = 30;
    static constexpr int kBackOffFrames = 30;
    static constexpr int kSingleJumpRows = 3;      // 96 points of a 120-point jump
    static constexpr int kDoubleJumpRows = 5;      // 160 of about 175
    // An enemy kept this close this long (it follows a backing off) is
    // jumped over, so the shots push it the other way.
    static constexpr int kCrampedFrames = 75;
    static constexpr float kLeapDistance = 200.0f; // where a leap over it lands, about
    // Throws go to enemies between these distances, one every so often.
    static constexpr float kThrowNear = 140.0f;
    static constexpr float kThrowFar = 420.0f;
    static constexpr int kThrowEvery = 150;
    // After this many frames spent holding a killing floor the bot chases
    // for this long, so enemies that never come down are still fought.
    static constexpr int kHoldFrames = 60 * 240;
    static constexpr int kChaseFrames = 60 * 10;

    explicit Planner(StageGrid grid);
    const StageGrid& grid() const { return _grid; }

    // The segment a body stands on (or would land on), row -1 for none.
    Segment segmentUnder(const ActorView& actor) const;
    Segment segmentAt(int column, int row) const;
    // The first hop of the fewest-hop route between two segments; None when
    // already there or when no route exists.
    Step route(const Segment& from, const Segment& to, int fromColumn) const;

    // Whether enemies die only by falling (everywhere but the shooting
    // range, whose targets lose hit points): then the floors they can be
    // pushed off to their death are worth holding.
    void setFallsKill(bool fallsKill) { _fallsKill = fallsKill; }
    // Where the player's middle can go (decide() sets it from the view).
    void setPlayerWidth(float width);
    // This frame's controls. Keeps a little memory (the jump in progress).
    Command decide(const BattleView& view);
    // Heads for the nearest pit and walks into it: how an endless challenge,
    // which only the player's falls end, is settled.
    Command walkOffTheMap(const BattleView& view) const;
    // Running one frame that way keeps the feet on floor (or drops only
    // where `allowFall` lets it onto floor, never into a pit).
    bool safeToRun(const BattleView& view, Move move, bool allowFall) const;

private:
    static constexpr int kStuckFrames = 240;
    static constexpr int kDetourFrames = 90;
    // This frame's plan, before the check for a plan that gets nowhere.
    Command plan(const BattleView& view);
    std::vector<Step> hopsFrom(const Segment& from) const;
    // The nearest enemy `usable` accepts (any when it is empty); null for none.
    const ActorView* chooseTarget(const BattleView& view, const std::function<bool(const ActorView&)>& usable) const;
    Command fight(const BattleView& view, const ActorView& target, const Segment& here);
    Command backOff(const BattleView& view, const ActorView& target);
    Command travel(const BattleView& view, const Step& step, const Segment& here);
    // Jumps over the target when the far side has floor; false otherwise.
    bool leapOver(const BattleView& view, const ActorView& target, Command& command);
    // A segment an enemy can be pushed off to its death (past an end with
    // no floor below, or past the map's side).
    bool isKillingFloor(const Segment& segment) const;
    // On a killing floor, with the target on a platform above: stay and
    // let it come down rather than climb to where pushes only drop it a
    // level. False when it does not apply, or for a while after holding long.
    bool holdKillingFloor(const BattleView& view, const ActorView& target, const Segment& here, Command& command);
    // Off a killing floor, with the target on a platform that is not one
    // either: the first hop toward the nearest killing floor instead of
    // `toTarget` (kept when there is none).
    Step descendToKillingFloor(const BattleView& view, const ActorView& target, const Segment& here,
                               const Step& toTarget) const;
    // The first hop of the fewest-hop route to the nearest segment `goal` accepts.
    Step routeTo(const Segment& from, int fromColumn, const std::function<bool(const Segment&)>& goal) const;

    StageGrid _grid;
    bool _wantsDoubleJump = false;
    bool _jumpHeld = false;
    int _backingOff = 0;
    int _reachFirst = 0;
    int _reachLast = 1 << 20;
    int _stillFrames = 0;
    int _crampedFrames = 0;
    int _spotColumn = -1;
    int _spotFrames = 0;
    int _detourFrames = 0;
    Move _detourMove = Move::Stand;
    int _throwWait = 0;
    engine::Vec2 _lastTargetPosition;
    Move _airMove = Move::Stand;  // kept up while a jump lasts
    int _holdFrames = 0;
    bool _fallsKill = true;
};

} // namespace bot
