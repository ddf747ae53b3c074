// The bot's route finding and choices on the shape of the first story stage
// (40 × 15 tiles of 32 points; '1' platform, '2' ground with a pit at
// columns 16 and 17).
#include "automation/BotPlanner.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using bot::Hop;
using bot::Move;

bot::StageGrid firstStage()
{
    bot::StageGrid grid;
    grid.rows = {
        "0000000000000000000000000000000000000000",
        "0000000000000000000000000000000000000000",
        "0000000000000000000000000000000000000000",
        "0000000000000000000000000000000000000000",
        "0000000000000000000000000000000000000000",
        "0001111111111000011111111110000111111111",
        "0000000000000000000000000000000000000000",
        "0000000000000000000000000000000000000000",
        "0001111111111100001111110000111110011111",
        "0000000000000000000000000000000000000000",
        "0000000000000000000000000000000000000000",
        "1111111110001111111111100111111110000111",
        "0000000000000000000000000000000000000000",
        "0000000000000000000000000000000000000000",
        "2222222222222222002222222222222222222222",
    };
    return grid;
}

// A body 60 points wide standing with its middle in `column` on `row`.
bot::ActorView standing(const bot::StageGrid& grid, float column, int row)
{
    bot::ActorView actor;
    actor.size = engine::Size(60, 90);
    actor.position = engine::Vec2(column * grid.tileWidth + 16 - 30, grid.topOf(row));
    return actor;
}

TEST(BotPlanner, SegmentsUnderBodiesIncludeWhereAFallLands)
{
    bot::Planner planner(firstStage());
    const bot::StageGrid& grid = planner.grid();
    EXPECT_EQ(planner.segmentUnder(standing(grid, 5, 5)), (bot::Segment{5, 3, 12}));
    // In the air over column 14: the fall ends on row 8.
    bot::ActorView falling = standing(grid, 13, 5);
    falling.position.y += 40;
    EXPECT_EQ(planner.segmentUnder(falling), (bot::Segment{8, 3, 13}));
    // Over the pit nothing is below.
    EXPECT_EQ(planner.segmentUnder(standing(grid, 16, 12)).row, -1);
}

TEST(BotPlanner, FirstHopOfTheRoute)
{
    bot::Planner planner(firstStage());
    struct Case {
        const char* name;
        bot::Segment from;
        bot::Segment to;
        int fromColumn;
        Hop hop;
        int column;
    };
    const Case cases[] = {
        {"drop from the top platform, nearest column", {5, 3, 12}, {8, 3, 13}, 7, Hop::DropThrough, 7},
        {"up from the ground under the platform", {14, 0, 15}, {11, 0, 8}, 5, Hop::JumpUp, 5},
        {"up, walking one column inside where the platform starts", {14, 0, 15}, {11, 12, 22}, 3, Hop::JumpUp, 13},
        {"over the pit, not into it", {14, 0, 15}, {14, 18, 39}, 10, Hop::JumpGapRight, 15},
        {"ground is not dropped through", {14, 18, 39}, {14, 0, 15}, 20, Hop::JumpGapLeft, 18},
        {"already there", {8, 18, 23}, {8, 18, 23}, 20, Hop::None, 0},
    };
    for (const Case& c : cases) {
        const bot::Step step = planner.route(c.from, c.to, c.fromColumn);
        EXPECT_EQ(step.hop, c.hop) << c.name;
        if (c.hop != Hop::None) {
            EXPECT_EQ(step.column, c.column) << c.name;
        }
    }
    // A wide body cannot bring its middle over column 2 at the map's left
    // edge, so it does not walk off the top platform's left end there.
    bot::Planner wide(firstStage());
    wide.setPlayerWidth(128);
    const bot::Step down = wide.route({5, 3, 12}, {11, 0, 8}, 4);
    EXPECT_NE(down.hop, Hop::WalkOffLeft);
    EXPECT_GE(down.column, 4);
    EXPECT_EQ(planner.route({5, 3, 12}, {11, 0, 8}, 3).hop, Hop::WalkOffLeft);

    // Several hops: from the ground's right part to the top left platform
    // the first hop still goes upward.
    const bot::Step climb = planner.route({14, 18, 39}, {5, 3, 12}, 30);
    EXPECT_EQ(climb.hop, Hop::JumpUp);
}

TEST(BotPlanner, FightsOnItsLevelAndNeverRunsIntoThePit)
{
    bot::Planner planner(firstStage());
    const bot::StageGrid& grid = planner.grid();
    bot::BattleView view;
    view.player = standing(grid, 8, 14);
    view.facing = 3;
    view.enemies = {standing(grid, 14, 14)};

    bot::Command command = planner.decide(view);
    EXPECT_EQ(command.move, Move::Right) << command.why;  // turn toward it
    EXPECT_TRUE(command.fire);

    // Facing it: walk up while shooting (shots push it toward the edge)...
    view.facing = 4;
    command = planner.decide(view);
    EXPECT_EQ(command.move, Move::Right) << command.why;
    EXPECT_TRUE(command.fire);
    // ... and stand once on top of it.
    view.enemies = {standing(grid, 8.5f, 14)};
    command = planner.decide(view);
    EXPECT_EQ(command.move, Move::Stand) << command.why;
    EXPECT_TRUE(command.fire);

    view.enemies = {standing(grid, 30, 14)};
    view.player = standing(grid, 15.45f, 14);
    command = planner.decide(view);
    EXPECT_TRUE(command.jump) << command.why;  // across the pit toward it
    EXPECT_EQ(command.move, Move::Right);

    // Facing an enemy far off, at the pit's edge: shoot, do not step in.
    bot::Planner edge(firstStage());
    view.enemies = {standing(grid, 38, 11)};
    view.player = standing(grid, 15.45f, 14);
    EXPECT_FALSE(edge.safeToRun(view, Move::Right, false));
    EXPECT_TRUE(edge.safeToRun(view, Move::Left, false));
}

TEST(BotPlanner, JumpsUpToAnEnemyAboveAndPressesOnlyOncePerTap)
{
    bot::Planner planner(firstStage());
    const bot::StageGrid& grid = planner.grid();
    // Targets that lose hit points are climbed to at once.
    planner.setFallsKill(false);
    bot::BattleView view;
    view.player = standing(grid, 5, 14);
    view.enemies = {standing(grid, 6, 11)};
    bot::Command command = planner.decide(view);
    EXPECT_TRUE(command.jump) << command.why;
    command = planner.decide(view);
    EXPECT_FALSE(command.jump) << "the button has to come up first";

    view.dead = true;
    command = planner.decide(view);
    EXPECT_FALSE(command.fire);
    EXPECT_EQ(command.move, Move::Stand);
}

TEST(BotPlanner, KeepsToFloorsWithADeadlyEdgeWhileEnemiesAboveComeDownButNotForever)
{
    bot::Planner planner(firstStage());
    const bot::StageGrid& grid = planner.grid();
    bot::BattleView view;
    view.player = standing(grid, 5, 14);
    view.facing = 4;
    view.enemies = {standing(grid, 12, 11)};
    // The ground ends at the pit: stay on it, going under the enemy and shooting.
    bot::Command command = planner.decide(view);
    EXPECT_FALSE(command.jump) << command.why;
    EXPECT_EQ(command.move, Move::Right) << command.why;
    EXPECT_TRUE(command.fire);
    view.enemies = {standing(grid, 6, 11)};
    int held = 1;
    while (!planner.decide(view).jump && held < bot::Planner::kHoldFrames + 2)
        ++held;
    EXPECT_GE(held, bot::Planner::kHoldFrames) << "then it climbs after all";
    EXPECT_LE(held, bot::Planner::kHoldFrames + 1);

    // Row 8's ends fall onto floor below: from there it goes down to row
    // 11, whose left end is the map's side, rather than up to the enemy.
    bot::Planner above(firstStage());
    view.player = standing(grid, 5, 8);
    view.enemies = {standing(grid, 6, 5)};
    command = above.decide(view);
    EXPECT_FALSE(command.jump) << command.why;
    EXPECT_EQ(command.move, Move::Down) << command.why;
}

TEST(BotPlanner, SpendsAJumpLeftToClimbOutOfAPit)
{
    bot::Planner planner(firstStage());
    const bot::StageGrid& grid = planner.grid();
    bot::BattleView view;
    // Just off the pit's left edge, slipping down with no jump used yet.
    view.player = standing(grid, 16.2f, 14);
    view.player.position.y -= 10;
    view.enemies = {standing(grid, 30, 14)};
    bot::Command command = planner.decide(view);
    EXPECT_TRUE(command.jump) << command.why;
    EXPECT_EQ(command.move, Move::Left);
    command = planner.decide(view);
    EXPECT_FALSE(command.jump) << "the button has to come up first";

    // Both jumps spent, or still going up: only steer.
    for (const auto& [jumps, rising] : {std::pair{2, false}, std::pair{1, true}}) {
        bot::Planner spent(firstStage());
        view.grounded = false;
        view.jumpCount = jumps;
        view.rising = rising;
        command = spent.decide(view);
        EXPECT_FALSE(command.jump) << jumps << " jumps, rising " << rising;
        EXPECT_EQ(command.move, Move::Left);
    }
}

TEST(BotPlanner, SettlingWalksIntoThePitWithoutTurningBackAtItsEdge)
{
    bot::Planner planner(firstStage());
    const bot::StageGrid& grid = planner.grid();
    bot::BattleView view;
    struct Case {
        float column;
        Move move;
    };
    // The pit is columns 16 and 17 of the ground row: from either side it
    // is walked into, and once over it the walk goes on across it.
    for (const Case& c : {Case{12, Move::Right}, Case{20, Move::Left}, Case{16, Move::Right}, Case{17, Move::Left}}) {
        view.player = standing(grid, c.column, 14);
        const bot::Command command = planner.walkOffTheMap(view);
        EXPECT_EQ(command.move, c.move) << "from column " << c.column;
    }
}

} // namespace
