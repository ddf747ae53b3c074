// The indexed, pooled search against the literal one on a real stage grid:
// same route, same order of expansion, for every (start, goal) pair or a
// regular sample of them (RAVEL_ASTAR_ALL_PAIRS=1 runs them all).
#include "actors/Astar.h"
#include "actors/Map.h"
#include "tests/Classes/actors/ReferenceAstar.h"
#include "tests/Classes/actors/StageGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int, int>>;

Cells routeOf(Astar& astar)
{
    Cells cells;
    while (const AstarItem* step = astar.usingPath())
        cells.emplace_back(step->getx(), step->gety());
    return cells;
}

// Every cell of the grid plus a start and a goal off its right edge, so
// starts and goals that cannot be stood on are covered too.
std::vector<std::pair<int, int>> endpoints(const Map& grid)
{
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < grid.getHeight(); ++y)
        for (int x = 0; x < grid.getWidth(); ++x)
            cells.emplace_back(x, y);
    cells.emplace_back(grid.getWidth() + 1, 0);
    return cells;
}

} // namespace

TEST(AstarReference, SameRoutesAndExpansionOrderOnAStageGrid)
{
    const std::string path = std::string(RAVEL_RESOURCES_DIR) + "/stage5_4.tmx";
    std::unique_ptr<Map> grid = stage_grid::load(path);
    ASSERT_TRUE(grid) << path;
    ASSERT_GT(grid->getHeight(), 1);
    const bool allPairs = std::getenv("RAVEL_ASTAR_ALL_PAIRS") != nullptr;
    const std::vector<std::pair<int, int>> cells = endpoints(*grid);
    // Coprime strides walk the pairs evenly without lining up with rows.
    const size_t startStride = allPairs ? 1 : 7;
    const size_t goalStride = allPairs ? 1 : 11;

    Astar fast(grid.get());
    reference::LiteralAstar literal(grid.get());
    size_t pairs = 0;
    size_t routes = 0;
    for (size_t s = 0; s < cells.size(); s += startStride) {
        for (size_t g = (s * 3) % goalStride; g < cells.size(); g += goalStride) {
            const auto [x1, y1] = cells[s];
            const auto [x2, y2] = cells[g];
            fast.findpath(x1, y1, x2, y2);
            literal.findpath(x1, y1, x2, y2);
            ++pairs;
            const auto& expected = literal.closed();
            const auto& actual = fast.closedList();
            ASSERT_EQ(actual.size(), expected.size()) << "(" << x1 << "," << y1 << ")->(" << x2 << "," << y2 << ")";
            for (size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(actual[i]->getx(), expected[i]->x) << i;
                ASSERT_EQ(actual[i]->gety(), expected[i]->y) << i;
                ASSERT_EQ(actual[i]->getg(), expected[i]->g) << i;
                ASSERT_EQ(actual[i]->getfid(), expected[i]->fid) << i;
            }
            ASSERT_EQ(fast.openCount(), literal.openCount());
            const Cells route = routeOf(fast);
            ASSERT_EQ(route, literal.route()) << "(" << x1 << "," << y1 << ")->(" << x2 << "," << y2 << ")";
            routes += route.empty() ? 0 : 1;
        }
    }
    RecordProperty("pairs", static_cast<int>(pairs));
    std::cout << "compared " << pairs << " (start, goal) pairs, " << routes << " with a route\n";
    EXPECT_GT(routes, 0u);
}

TEST(AstarReference, KeptRoutesAnswerRepeatsWithinAnEpochOnly)
{
    auto grid = std::make_unique<Map>(6, 2);
    for (int x = 0; x < 6; ++x)
        grid->setobstacle(x, 1);
    grid->setobstacle(2, 0);
    Astar astar(grid.get());

    // Without an epoch every request searches.
    astar.findpath(0, 1, 5, 1);
    astar.findpath(0, 1, 5, 1);
    EXPECT_EQ(astar.searchesRun(), 2u);
    EXPECT_EQ(astar.routesReused(), 0u);

    astar.beginRouteEpoch(1);
    astar.findpath(0, 1, 5, 1);
    const Cells first = routeOf(astar);
    astar.findpath(0, 1, 5, 1);
    EXPECT_EQ(astar.routesReused(), 1u);
    // A repeat hands out the same steps, and a step taken from it stays valid
    // while the rest of the path is drained.
    const AstarItem* top = astar.usingPath();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(std::make_pair(top->getx(), top->gety()), first.front());
    Cells rest = routeOf(astar);
    rest.insert(rest.begin(), first.front());
    EXPECT_EQ(rest, first);
    // Failures are kept too: the retry of a failed goal is one search.
    astar.findpath(0, 1, 9, 0);
    astar.findpath(0, 1, 9, 0);
    EXPECT_EQ(astar.routesReused(), 2u);
    EXPECT_TRUE(astar.stackEmpty());

    // A new epoch, or a mark on the grid, plans again.
    astar.beginRouteEpoch(2);
    astar.findpath(0, 1, 5, 1);
    EXPECT_EQ(astar.routesReused(), 2u);
    grid->setobstacle(3, 0);
    astar.findpath(0, 1, 5, 1);
    EXPECT_EQ(astar.routesReused(), 2u);
    EXPECT_EQ(astar.searchesRun(), 6u);
    EXPECT_EQ(routeOf(astar), first);
}
