#include "automation/BotPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <utility>

namespace bot {

char StageGrid::cell(int column, int row) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return '0';
    return rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

int StageGrid::columnOf(float x) const
{
    if (x < 0 || tileWidth <= 0)
        return -1;
    return static_cast<int>(x / tileWidth);
}

int StageGrid::rowOf(float y) const
{
    if (tileHeight <= 0)
        return -1;
    return static_cast<int>(static_cast<float>(rowCount()) - y / tileHeight);
}

int StageGrid::floorBelow(int column, int row) const
{
    if (column < 0 || column >= columnCount())
        return -1;
    for (int below = std::max(row + 1, 0); below < rowCount(); ++below) {
        if (isFloor(column, below))
            return below;
    }
    return -1;
}

Planner::Planner(StageGrid grid) : _grid(std::move(grid)) {}

Segment Planner::segmentAt(int column, int row) const
{
    Segment segment;
    if (!_grid.isFloor(column, row))
        return segment;
    segment.row = row;
    segment.first = column;
    segment.last = column;
    while (_grid.isFloor(segment.first - 1, row))
        --segment.first;
    while (_grid.isFloor(segment.last + 1, row))
        ++segment.last;
    return segment;
}

Segment Planner::segmentUnder(const ActorView& actor) const
{
    const int column = _grid.columnOf(actor.middleX());
    const int row = _grid.rowOf(actor.position.y - 2);
    if (_grid.isFloor(column, row))
        return segmentAt(column, row);
    // Enemies stand on any of three probes, so one may stand with its
    // middle over a gap: the platform under a side probe is where it is.
    for (float x : {actor.position.x + actor.size.width - 20, actor.middleX() + 20}) {
        if (_grid.isFloor(_grid.columnOf(x), row))
            return segmentAt(_grid.columnOf(x), row);
    }
    const int below = _grid.floorBelow(column, row);
    return below >= 0 ? segmentAt(column, below) : Segment();
}

std::vector<Step> Planner::hopsFrom(const Segment& from) const
{
    std::vector<Step> hops;
    if (from.row < 0)
        return hops;
    // The player cannot leave the map sideways: its middle stays at least
    // half its width from each edge, so some columns are out of its reach.
    const int first = std::max(from.first, _reachFirst);
    const int last = std::min(from.last, _reachLast);
    for (int column = first; column <= last; ++column) {
        if (_grid.cell(column, from.row) == '1') {
            const int below = _grid.floorBelow(column, from.row);
            if (below >= 0)
                hops.push_back({Hop::DropThrough, column, segmentAt(column, below)});
        }
        for (int up = 1; up <= kDoubleJumpRows; ++up) {
            if (_grid.isFloor(column, from.row - up)) {
                hops.push_back({Hop::JumpUp, column, segmentAt(column, from.row - up)});
                break;
            }
        }
    }
    const int left = from.first - 1;
    const int right = from.last + 1;
    if (left >= _reachFirst && _grid.floorBelow(left, from.row) >= 0)
        hops.push_back({Hop::WalkOffLeft, from.first, segmentAt(left, _grid.floorBelow(left, from.row))});
    if (right <= _reachLast && _grid.floorBelow(right, from.row) >= 0)
        hops.push_back({Hop::WalkOffRight, from.last, segmentAt(right, _grid.floorBelow(right, from.row))});
    // A gap of one or two tiles on the same row can be jumped while running.
    for (int gap = 2; gap <= 3; ++gap) {
        if (_grid.isFloor(from.last + gap, from.row)) {
            hops.push_back({Hop::JumpGapRight, from.last, segmentAt(from.last + gap, from.row)});
            break;
        }
    }
    for (int gap = 2; gap <= 3; ++gap) {
        if (_grid.isFloor(from.first - gap, from.row)) {
            hops.push_back({Hop::JumpGapLeft, from.first, segmentAt(from.first - gap, from.row)});
            break;
        }
    }
    return hops;
}

Step Planner::route(const Segment& from, const Segment& to, int fromColumn) const
{
    if (to.row < 0)
        return {};
    return routeTo(from, fromColumn, [&to](const Segment& s) { return s == to; });
}

Step Planner::routeTo(const Segment& from, int fromColumn, const std::function<bool(const Segment&)>& goal) const
{
    if (from.row < 0 || goal(from))
        return {};
    using Key = std::pair<int, int>;
    const auto key = [](const Segment& s) { return Key(s.row, s.first); };

    // First hops: per neighbour, the one that starts nearest the player.
    // A jump up from under the very end of a platform lands beside it when
    // the body drifts a little: such columns count as farther away.
    const auto cost = [fromColumn](const Step& hop) {
        const bool atEnd = hop.hop == Hop::JumpUp && (hop.column <= hop.to.first || hop.column >= hop.to.last);
        return std::abs(hop.column - fromColumn) + (atEnd ? 4 : 0);
    };
    std::map<Key, Step> firstHops;
    for (const Step& hop : hopsFrom(from)) {
        if (hop.to == from)
            continue;
        auto found = firstHops.find(key(hop.to));
        if (found == firstHops.end() || cost(hop) < cost(found->second))
            firstHops[key(hop.to)] = hop;
    }
    std::map<Key, Step> reachedBy;  // segment → the first hop that leads there
    std::deque<Segment> queue;
    reachedBy[key(from)] = {};
    for (const auto& entry : firstHops) {
        if (reachedBy.count(entry.first))
            continue;
        reachedBy[entry.first] = entry.second;
        if (goal(entry.second.to))
            return entry.second;
        queue.push_back(entry.second.to);
    }
    while (!queue.empty()) {
        const Segment here = queue.front();
        queue.pop_front();
        const Step first = reachedBy[key(here)];
        for (const Step& hop : hopsFrom(here)) {
            if (reachedBy.count(key(hop.to)))
                continue;
            reachedBy[key(hop.to)] = first;
            if (goal(hop.to))
                return first;
            queue.push_back(hop.to);
        }
    }
    return {};
}

const ActorView* Planner::chooseTarget(const BattleView& view,
                                       const std::function<bool(const ActorView&)>& usable) const
{
    std::vector<std::pair<float, const ActorView*>> byDistance;
    for (const ActorView& enemy : view.enemies) {
        const float score = std::fabs(enemy.middleX() - view.player.middleX())
            + 4.0f * std::fabs(enemy.position.y - view.player.position.y);
        byDistance.emplace_back(score, &enemy);
    }
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : byDistance) {
        if (!usable || usable(*entry.second))
            return entry.second;
    }
    return nullptr;
}

bool Planner::safeToRun(const BattleView& view, Move move, bool allowFall) const
{
    if (move != Move::Left && move != Move::Right)
        return true;
    const float step = move == Move::Left ? -3.0f : 3.0f;
    // The body stops at the map's sides (running left, already half its
    // width from the left one): running into one gets nowhere.
    const float mapWidth = static_cast<float>(_grid.columnCount()) * _grid.tileWidth;
    if ((move == Move::Left && view.player.position.x <= view.player.size.width * 0.5f + 0.5f) ||
        (move == Move::Right && view.player.position.x + view.player.size.width >= mapWidth - 0.5f))
        return false;
    const float x = view.player.middleX() + step;
    const int column = _grid.columnOf(x);
    if (column < 0 || column >= _grid.columnCount())
        return false;
    const int row = _grid.rowOf(view.player.position.y - 2);
    if (view.grounded && _grid.isFloor(column, row))
        return true;
    if (!view.grounded || allowFall)
        return _grid.isFloor(column, row) || _grid.floorBelow(column, row) >= 0;
    return false;
}

void Planner::setPlayerWidth(float width)
{
    const float mapWidth = static_cast<float>(_grid.columnCount()) * _grid.tileWidth;
    _reachFirst = std::max(0, _grid.columnOf(width));
    _reachLast = std::min(_grid.columnCount() - 1, _grid.columnOf(std::max(0.0f, mapWidth - 1)));
}

Command Planner::decide(const BattleView& view)
{
    Command command = plan(view);
    // A plan that keeps the player on one spot (a jump that never lands
    // where it should, a hop the body cannot make) is broken off for a
    // while: it walks toward the nearest enemy instead, dropping where the
    // floor below allows, never into a pit.
    const int column = _grid.columnOf(view.player.middleX());
    const bool fighting = command.why == "fight" || command.why == "crowd" || command.why == "turn" ||
                          command.why == "make room";
    if (view.dead || fighting || column != _spotColumn) {
        _spotColumn = column;
        _spotFrames = 0;
    } else if (++_spotFrames > kStuckFrames) {
        _detourFrames = kDetourFrames;
        _spotFrames = 0;
        _detourMove = Move::Stand;
        if (const ActorView* near = chooseTarget(view, nullptr))
            _detourMove = near->middleX() < view.player.middleX() ? Move::Left : Move::Right;
    }
    if (_detourFrames > 0 && !view.dead) {
        --_detourFrames;
        if (_detourMove != Move::Stand && view.grounded && safeToRun(view, _detourMove, true)) {
            Command detour;
            detour.move = _detourMove;
            detour.fire = true;
            detour.why = "detour";
            return detour;
        }
    }
    return command;
}

Command Planner::plan(const BattleView& view)
{
    setPlayerWidth(view.player.size.width);
    Command command;
    const bool jumpWasHeld = _jumpHeld;
    _jumpHeld = false;
    if (view.dead) {
        command.why = "dead";
        _wantsDoubleJump = false;
        return command;
    }

    // The second press of a double jump, once the first is past its peak.
    if (!view.grounded && _wantsDoubleJump && !view.rising && view.jumpCount == 1 && !jumpWasHeld) {
        _wantsDoubleJump = false;
        command.jump = true;
        _jumpHeld = true;
        command.why = "double jump";
        return command;
    }
    if (view.grounded) {
        _wantsDoubleJump = false;
        _airMove = Move::Stand;
    } else if (_airMove != Move::Stand) {
        // A jump across a gap keeps running until it lands.
        command.move = _airMove;
        command.why = "jumping across";
        return command;
    }

    const Segment here = segmentUnder(view.player);
    if (here.row < 0) {
        // Over a pit: steer toward the nearest column with floor below.
        const int column = _grid.columnOf(view.player.middleX());
        const int row = _grid.rowOf(view.player.position.y);
        for (int distance = 1; distance < _grid.columnCount(); ++distance) {
            if (_grid.floorBelow(column - distance, row) >= 0 || _grid.isFloor(column - distance, row)) {
                command.move = Move::Left;
                break;
            }
            if (_grid.floorBelow(column + distance, row) >= 0 || _grid.isFloor(column + distance, row)) {
                command.move = Move::Right;
                break;
            }
        }
        command.why = "over a pit";
        // Falling with a jump left (walked or pushed off an edge, or past
        // the first jump's peak): spend it to climb back while steering.
        if (!view.rising && view.jumpCount < 2 && !jumpWasHeld) {
            command.jump = true;
            _jumpHeld = true;
            command.why = "jump out of a pit";
        }
        return command;
    }

    if (view.enemies.empty()) {
        command.why = "no enemy";
        return command;
    }
    if (!view.grounded) {
        // Mid-jump or falling: let it land, unless the nearest enemy is
        // level and can be shot on the way.
        const ActorView* near = chooseTarget(view, nullptr);
        if (near && std::fabs(near->position.y - view.player.position.y) < kSameLevel)
            return fight(view, *near, here);
        command.why = "in the air";
        return command;
    }
    // The nearest enemy it can fight here or reach along the platforms;
    // enemies it cannot reach come to it, or are fought when roughly level.
    Step step;
    const ActorView* target = chooseTarget(view, [&](const ActorView& enemy) {
        const Segment there = segmentUnder(enemy);
        const bool level = std::fabs(enemy.position.y - view.player.position.y) < kSameLevel;
        if (level && (there == here || there.row < 0))
            return true;
        step = route(here, there, _grid.columnOf(view.player.middleX()));
        return step.hop != Hop::None;
    });
    if (!target) {
        const ActorView* near = chooseTarget(view, nullptr);
        if (near && std::fabs(near->position.y - view.player.position.y) < 60)
            return fight(view, *near, here);
        // Mid-leap or on floor the routes do not join: go under it and
        // shoot, so it meets the player where it lands.
        command.why = "no route";
        if (near) {
            const Move toward = near->middleX() < view.player.middleX() ? Move::Left : Move::Right;
            if (std::fabs(near->middleX() - view.player.middleX()) > kCrowdDistance && safeToRun(view, toward, true))
                command.move = toward;
        }
        return command;
    }
    if (step.hop == Hop::None) {
        command = fight(view, *target, here);
        if (command.jump) {
            if (jumpWasHeld) {
                command.jump = false;
                _airMove = Move::Stand;
                _wantsDoubleJump = false;
            } else {
                _jumpHeld = true;
            }
        }
        return command;
    }
    if (holdKillingFloor(view, *target, here, command))
        return command;
    step = descendToKillingFloor(view, *target, here, step);
    command = travel(view, step, here);
    if (command.jump) {
        if (jumpWasHeld) {
            command.jump = false;  // the button must come up before it goes down again
            _airMove = Move::Stand;
        } else {
            _jumpHeld = true;
        }
    }
    return command;
}

Command Planner::fight(const BattleView& view, const ActorView& target, const Segment& here)
{
    (void)here;
    Command command;
    const float dx = target.middleX() - view.player.middleX();
    // An enemy that keeps coming while this close (backing off does not
    // shake it) is jumped over; a still one (a target) never is.
    const bool moving = target.position != _lastTargetPosition;
    // A close enemy that stands still is out of the shots' reach and is
    // sent nothing by its path: after a while, back off to give it room.
    if (std::fabs(dx) < kRoomDistance && !moving) {
        if (++_stillFrames >= kStillFrames)
            _backingOff = kBackOffFrames;
    } else {
        _stillFrames = 0;
    }
    _lastTargetPosition = target.position;
    _crampedFrames = std::fabs(dx) < kRoomDistance && moving ? _crampedFrames + 1 : 0;
    if (_crampedFrames >= kCrampedFrames && view.grounded) {
        _crampedFrames = 0;
        _backingOff = 0;
        if (leapOver(view, target, command))
            return command;
    }
    if (_backingOff > 0) {
        --_backingOff;
        _stillFrames = 0;
        return backOff(view, target);
    }
    const Move toward = dx < 0 ? Move::Left : Move::Right;
    const int facingWanted = dx < 0 ? 3 : 4;
    command.fire = true;
    command.why = "fight";
    if (_throwWait > 0)
        --_throwWait;
    const bool level = std::fabs(target.position.y - view.player.position.y) < kSameLevel;
    if (level && view.facing == facingWanted && _throwWait == 0 && std::fabs(dx) > kThrowNear &&
        std::fabs(dx) < kThrowFar) {
        command.cast = true;
        _throwWait = kThrowEvery;
    }
    if (view.facing != facingWanted) {
        // Turning takes one run command.
        if (safeToRun(view, toward, false))
            command.move = toward;
        command.why = "turn";
        return command;
    }
    // Hits push the player away from the enemy: with a pit close behind,
    // step toward the enemy rather than stand and take the push.
    const int row = _grid.rowOf(view.player.position.y - 2);
    const float behind = view.player.middleX() + (dx < 0 ? kPitMargin : -kPitMargin);
    const int behindColumn = _grid.columnOf(std::max(0.0f, behind));
    const bool pitBehind = behindColumn < _grid.columnCount() && !_grid.isFloor(behindColumn, row) &&
                           _grid.floorBelow(behindColumn, row) < 0;
    if (pitBehind && safeToRun(view, toward, false)) {
        command.move = toward;
        command.why = "crowd";
        return command;
    }
    // Enemies die by falling: crowd it while shooting, so the shots and its
    // own backing off carry it over the edge ahead. Stop where the floor does.
    if (std::fabs(dx) > kCrowdDistance && safeToRun(view, toward, false)) {
        command.move = toward;
        command.why = "crowd";
    }
    return command;
}

Command Planner::backOff(const BattleView& view, const ActorView& target)
{
    // Shots start past a body that close, and an enemy one column away is
    // sent no step by its path: make room first.
    Command command;
    const float dx = target.middleX() - view.player.middleX();
    const Move away = dx < 0 ? Move::Right : Move::Left;
    command.why = "make room";
    if (safeToRun(view, away, false)) {
        command.move = away;
        return command;
    }
    // Pinned against the map's side (an enemy there is not pushed away by
    // shots starting past it): jump over it. Elsewhere shoot it anyway.
    const float mapWidth = static_cast<float>(_grid.columnCount()) * _grid.tileWidth;
    const bool pinned = view.player.position.x <= view.player.size.width * 0.5f + 1.0f ||
                        view.player.position.x + view.player.size.width >= mapWidth - 1.0f;
    if (!pinned || !leapOver(view, target, command))
        command.fire = true;
    return command;
}

Command Planner::walkOffTheMap(const BattleView& view) const
{
    Command command;
    command.why = "settle";
    if (view.dead)
        return command;
    const int row = _grid.rowOf(view.player.position.y - 2);
    const int column = _grid.columnOf(view.player.middleX());
    // Only columns the body's middle can reach: it stops at the map's sides.
    const float mapWidth = static_cast<float>(_grid.columnCount()) * _grid.tileWidth;
    const int first = _grid.columnOf(view.player.size.width * 0.5f);
    const int last = _grid.columnOf(std::max(0.0f, mapWidth - view.player.size.width * 0.5f - 1.0f));
    const auto pit = [&](int c) {
        return c >= first && c <= last && !_grid.isFloor(c, row) && _grid.floorBelow(c, row) < 0;
    };
    if (pit(column)) {
        // Already over it: go on the way the pit goes on, so a body whose
        // middle sits on the pit's last column does not turn back and forth
        // across its edge; where it is one column wide, just fall.
        if (pit(column - 1))
            command.move = Move::Left;
        else if (pit(column + 1))
            command.move = Move::Right;
        return command;
    }
    // Hopping, so that enemies in the way are jumped over.
    command.jump = true;
    for (int distance = 1; distance < _grid.columnCount(); ++distance) {
        if (pit(column + distance)) {
            command.move = Move::Right;
            return command;
        }
        if (pit(column - distance)) {
            command.move = Move::Left;
            return command;
        }
    }
    command.jump = false;
    command.move = Move::Down;  // no pit in this row: try the rows below
    return command;
}

bool Planner::leapOver(const BattleView& view, const ActorView& target, Command& command)
{
    if (!view.grounded)
        return false;
    const float dx = target.middleX() - view.player.middleX();
    const float landing = view.player.middleX() + (dx < 0 ? -kLeapDistance : kLeapDistance);
    const int column = _grid.columnOf(landing);
    const int row = _grid.rowOf(view.player.position.y - 2);
    if (column < 0 || column >= _grid.columnCount())
        return false;
    if (!_grid.isFloor(column, row) && _grid.floorBelow(column, row) < 0)
        return false;
    // Every column on the way must have floor to fall back on, should the
    // jump come up short.
    const int from = _grid.columnOf(view.player.middleX());
    for (int c = std::min(from, column); c <= std::max(from, column); ++c) {
        if (!_grid.isFloor(c, row) && _grid.floorBelow(c, row) < 0)
            return false;
    }
    command.move = dx < 0 ? Move::Left : Move::Right;
    command.jump = true;
    command.fire = false;
    _airMove = command.move;
    _wantsDoubleJump = true;
    command.why = "leap over";
    return true;
}

bool Planner::isKillingFloor(const Segment& segment) const
{
    if (segment.row < 0)
        return false;
    const auto deadly = [&](int column) {
        return column < 0 || column >= _grid.columnCount() || _grid.floorBelow(column, segment.row) < 0;
    };
    return deadly(segment.first - 1) || deadly(segment.last + 1);
}

bool Planner::holdKillingFloor(const BattleView& view, const ActorView& target, const Segment& here, Command& command)
{
    const Segment there = segmentUnder(target);
    if (!_fallsKill || there.row < 0 || there.row >= here.row || !isKillingFloor(here))
        return false;
    if (++_holdFrames > kHoldFrames) {
        if (_holdFrames > kHoldFrames + kChaseFrames)
            _holdFrames = 0;
        return false;
    }
    // Under it and facing it, shooting: it meets the shots as it lands.
    command = Command();
    command.fire = true;
    command.why = "hold the floor";
    const float dx = target.middleX() - view.player.middleX();
    const Move toward = dx < 0 ? Move::Left : Move::Right;
    const int facingWanted = dx < 0 ? 3 : 4;
    // Hits push it away from the enemy: a pit anywhere within the margin
    // behind is too close.
    const int row = _grid.rowOf(view.player.position.y - 2);
    const float back = dx < 0 ? 1.0f : -1.0f;
    bool pitBehind = false;
    for (float d = 0; d <= kPitMargin && !pitBehind; d += _grid.tileWidth * 0.5f) {
        const int column = _grid.columnOf(std::max(0.0f, view.player.middleX() + back * d));
        pitBehind = column < _grid.columnCount() && !_grid.isFloor(column, row) && _grid.floorBelow(column, row) < 0;
    }
    if ((pitBehind || std::fabs(dx) > kRoomDistance || view.facing != facingWanted) && safeToRun(view, toward, false))
        command.move = toward;
    return true;
}

Step Planner::descendToKillingFloor(const BattleView& view, const ActorView& target, const Segment& here,
                                    const Step& toTarget) const
{
    if (!_fallsKill || isKillingFloor(here) || isKillingFloor(segmentUnder(target)))
        return toTarget;
    const Step down = routeTo(here, _grid.columnOf(view.player.middleX()),
                              [this](const Segment& s) { return isKillingFloor(s); });
    return down.hop == Hop::None ? toTarget : down;
}

Command Planner::travel(const BattleView& view, const Step& step, const Segment& here)
{
    (void)here;
    Command command;
    const int column = _grid.columnOf(view.player.middleX());
    const auto walkTo = [&](int goal, const char* why) {
        command.why = why;
        if (goal < column && safeToRun(view, Move::Left, false))
            command.move = Move::Left;
        else if (goal > column && safeToRun(view, Move::Right, false))
            command.move = Move::Right;
    };
    switch (step.hop) {
    case Hop::DropThrough:
        if (column == step.column) {
            command.move = Move::Down;
            command.why = "drop";
        } else {
            walkTo(step.column, "to the drop");
        }
        break;
    case Hop::WalkOffLeft:
        command.move = Move::Left;
        command.why = "walk off left";
        break;
    case Hop::WalkOffRight:
        command.move = Move::Right;
        command.why = "walk off right";
        break;
    case Hop::JumpUp:
        if (column == step.column) {
            command.jump = true;
            _wantsDoubleJump = here.row - step.to.row > kSingleJumpRows;
            command.why = "jump up";
        } else {
            walkTo(step.column, "to the jump");
        }
        break;
    case Hop::JumpGapRight:
    case Hop::JumpGapLeft: {
        const bool right = step.hop == Hop::JumpGapRight;
        command.move = right ? Move::Right : Move::Left;
        command.why = "to the gap";
        if (column == step.column) {
            command.jump = true;
            _airMove = command.move;
            // A single jump carries the middle about 90 points: from the
            // far side of the edge column that falls short of a two-tile gap.
            _wantsDoubleJump = true;
            command.why = "jump the gap";
        } else if (!safeToRun(view, command.move, false)) {
            command.move = Move::Stand;
        }
        break;
    }
    case Hop::None:
        break;
    }
    return command;
}

} // namespace bot
