// Path finding on the platform grid: the routes and the order of expansion
// are part of how enemies move, so the cases below are traced by hand from
// the heap and neighbour rules rather than checked for "some shortest path".
#include "actors/Astar.h"
#include "actors/Map.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Rows top first; '1' standable.
std::unique_ptr<Map> gridFrom(std::initializer_list<const char*> rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(std::string(*rows.begin()).size()) : 0;
    auto grid = std::make_unique<Map>(width, height);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x)
            if (row[x] == '1')
                grid->setobstacle(x, y);
        ++y;
    }
    return grid;
}

using Cells = std::vector<std::pair<int, int>>;

Cells drainPath(Astar& astar)
{
    Cells steps;
    while (AstarItem* step = astar.usingPath())
        steps.emplace_back(step->getx(), step->gety());
    return steps;
}

Cells closedOrder(const Astar& astar, size_t count)
{
    Cells cells;
    for (size_t i = 0; i < count && i < astar.closedList().size(); ++i)
        cells.emplace_back(astar.closedList()[i]->getx(), astar.closedList()[i]->gety());
    return cells;
}

} // namespace

TEST(Map, CellsMarksCopyAndOutOfGridReads)
{
    Map grid(3, 2);
    EXPECT_EQ(grid.value(2, 1), '0');
    grid.setobstacle(2, 1);
    grid.setstep(0, 0);
    EXPECT_EQ(grid.value(2, 1), '1');
    EXPECT_EQ(grid.value(0, 0), '2');

    // Marks and reads off the grid are ignored rather than written past it.
    grid.setobstacle(3, 0);
    grid.setobstacle(-1, 0);
    EXPECT_EQ(grid.value(3, 0), '0');
    EXPECT_EQ(grid.value(0, 2), '0');

    auto twin = grid.copy();
    twin->setobstacle(1, 0);
    EXPECT_EQ(twin->value(2, 1), '1');
    EXPECT_EQ(grid.value(1, 0), '0');

    Map empty(0, 4);
    empty.setobstacle(0, 0);
    EXPECT_EQ(empty.value(0, 0), '0');
    EXPECT_EQ(empty.getHeight(), 0);
}

TEST(Map, ShowMatrixPrintsAtMostFiveRowsOfFortyNineColumns)
{
    Map big(60, 7);
    big.setobstacle(48, 4);
    big.setobstacle(49, 4);
    big.setobstacle(0, 5);
    std::ostringstream out;
    big.showMatrix(out);
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "Show Matrix:");
    int rows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        EXPECT_EQ(line.size(), 49u * 2) << line;
        if (rows == 5) {
            EXPECT_EQ(line.substr(line.size() - 2), "1 ");
        }
    }
    EXPECT_EQ(rows, 5);

    Map small(2, 1);
    small.setobstacle(1, 0);
    std::ostringstream smallOut;
    small.showMatrix(smallOut);
    EXPECT_EQ(smallOut.str(), "Show Matrix:\n0 1 \n");
}

TEST(Astar, StartEqualToGoalLeavesAnEmptyPath)
{
    auto grid = gridFrom({"111"});
    Astar astar(grid.get());
    astar.findpath(1, 0, 1, 0);
    EXPECT_TRUE(astar.stackEmpty());
    EXPECT_EQ(astar.usingPath(), nullptr);
    EXPECT_EQ(astar.closedList().size(), 1u);
}

TEST(Astar, UnwalkableGoalExploresEveryReachableCellAndFindsNothing)
{
    // Column 3 is a gap; the goal sits in it. The island at (5, 0) is out of
    // reach and must not be visited.
    auto grid = gridFrom({"111001", "111000", "111000"});
    Astar astar(grid.get());
    astar.findpath(1, 1, 3, 1);
    EXPECT_TRUE(astar.stackEmpty());
    EXPECT_EQ(astar.closedList().size(), 9u);
    for (const AstarItem* item : astar.closedList())
        EXPECT_LT(item->getx(), 3);
    EXPECT_EQ(astar.openCount(), 0u);
}

TEST(Astar, EqualChildrenOfTheHeapRootGoToTheLeftOne)
{
    // Traced: after the start, (2, 1) is expanded; the heap's last element
    // then sinks from the root between (2, 2) on the left and (2, 0) on the
    // right, both f = 34. The left one is expanded next, then (2, 0).
    auto grid = gridFrom({"1110", "1110", "1110"});
    Astar astar(grid.get());
    astar.findpath(1, 1, 3, 1);
    const Cells expected = {{1, 1}, {2, 1}, {2, 2}, {2, 0}};
    EXPECT_EQ(closedOrder(astar, 4), expected);
}

TEST(Astar, RouteFollowsTheNeighbourOrderBetweenEqualRoutes)
{
    // Around a blocked middle the routes over the top and under the bottom
    // cost the same; the upper diagonal is visited first and stays at the
    // heap's root, so the route goes over the top.
    auto grid = gridFrom({"111", "101", "111"});
    Astar astar(grid.get());
    astar.findpath(0, 1, 2, 1);
    EXPECT_EQ(drainPath(astar), (Cells{{1, 0}, {2, 1}}));
}

TEST(Astar, RoutesOnSmallGrids)
{
    struct Case {
        const char* name;
        std::vector<const char*> rows;
        int x1, y1, x2, y2;
        Cells route;
    };
    const std::vector<Case> cases = {
        // A single row only allows horizontal steps, in both directions.
        {"single row right", {"11111"}, 0, 0, 4, 0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"single row left", {"11111"}, 3, 0, 1, 0, {{2, 0}, {1, 0}}},
        // A gap in a single row cannot be crossed.
        {"single row gap", {"11011"}, 0, 0, 4, 0, {}},
        // Diagonals are taken even between two blocked orthogonal cells.
        {"diagonal squeeze", {"10", "01"}, 0, 0, 1, 1, {{1, 1}}},
        // Climbing two platform rows through a ladder of cells.
        {"climb", {"00011", "00110", "11100"}, 0, 2, 4, 0, {{1, 2}, {2, 1}, {3, 0}, {4, 0}}},
        // The start itself need not be standable.
        {"unstandable start", {"011"}, 0, 0, 2, 0, {{1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<const char*> rows = c.rows;
        auto grid = std::make_unique<Map>(static_cast<int>(std::string(rows[0]).size()),
                                          static_cast<int>(rows.size()));
        for (size_t y = 0; y < rows.size(); ++y)
            for (int x = 0; rows[y][x]; ++x)
                if (rows[y][x] == '1')
                    grid->setobstacle(x, static_cast<int>(y));
        Astar astar(grid.get());
        astar.findpath(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(drainPath(astar), c.route) << c.name;
    }
}

TEST(Astar, ShorterRouteFoundLaterReplacesTheParent)
{
    // (2, 2) looks closer to the goal, is expanded first and puts (1, 3) in
    // the heap diagonally (g 28); (1, 2), expanded next, reaches it straight
    // (g 20), which must take over as its parent and its place in the heap.
    auto grid = gridFrom({"000000", "010000", "011000", "010000", "011111"});
    Astar astar(grid.get());
    astar.findpath(1, 1, 5, 4);
    EXPECT_EQ(drainPath(astar), (Cells{{1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}));
    EXPECT_EQ(astar.closedList().back()->getg(), 64);
    EXPECT_EQ(closedOrder(astar, 4), (Cells{{1, 1}, {2, 2}, {1, 2}, {1, 3}}));
}

TEST(Astar, SearchesAreIndependentAndShowpathMarksTheRoute)
{
    auto grid = gridFrom({"1111"});
    Astar astar(grid.get());
    astar.findpath(0, 0, 3, 0);
    astar.findpath(3, 0, 1, 0);  // the first search's nodes are freed
    auto printed = grid->copy();
    std::ostringstream out;
    astar.showpath(printed.get(), out);
    EXPECT_EQ(out.str(), "the step:\n1 2 2 1 \n");
    EXPECT_TRUE(astar.stackEmpty());
    EXPECT_EQ(grid->value(1, 0), '1');

    Astar blind(nullptr);
    blind.findpath(0, 0, 1, 0);
    EXPECT_TRUE(blind.stackEmpty());
}
