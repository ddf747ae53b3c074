// Path queries on the grid of stage 5-4 (the largest platform grid of the
// shipped maps), each run by the stage's path finder and by the literal
// search kept with the tests, side by side in the same run: a real route of
// about 30 steps and a goal that cannot be reached (the search visits every
// reachable cell before giving up, which is what most of a frame's failed
// searches cost).
#include "actors/Astar.h"
#include "actors/Map.h"
#include "tests/Classes/actors/ReferenceAstar.h"
#include "tests/Classes/actors/StageGrid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

const std::string kStageMap = std::string(RAVEL_FIXTURES_DIR) + "/../../Resources/stage5_4.tmx";

struct Query {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    size_t steps = 0;
};

const Map* stageGrid()
{
    static std::unique_ptr<Map> grid = stage_grid::load(kStageMap);
    return grid.get();
}

// The longest route from the bottom row's left end, at most `limit` steps.
Query routeOfAbout(const Map& grid, size_t limit)
{
    Query best;
    Astar astar(const_cast<Map*>(&grid));
    const int bottom = grid.getHeight() - 1;
    int x1 = 0;
    while (x1 < grid.getWidth() && grid.value(x1, bottom) != '1') ++x1;
    for (int y = 0; y < grid.getHeight(); ++y)
        for (int x = 0; x < grid.getWidth(); ++x) {
            astar.findpath(x1, bottom, x, y);
            const size_t steps = astar.pathLength();
            if (steps <= limit && steps > best.steps)
                best = Query{x1, bottom, x, y, steps};
        }
    return best;
}

Query routeQuery()
{
    static const Query query = stageGrid() ? routeOfAbout(*stageGrid(), 30) : Query{};
    return query;
}

Query failingQuery()
{
    const Query route = routeQuery();
    return Query{route.x1, route.y1, stageGrid()->getWidth() + 5, 0, 0};
}

size_t expandedBy(const Astar& astar);
size_t expandedBy(const reference::LiteralAstar& astar);

template <class Search, class Length>
void run(benchmark::State& state, const Query& query, Length length)
{
    if (!stageGrid() || (query.steps == 0 && query.x2 < stageGrid()->getWidth())) {
        state.SkipWithError("no route on stage5_4.tmx under Resources/");
        return;
    }
    Search search(const_cast<Map*>(stageGrid()));
    for (auto _ : state) {
        search.findpath(query.x1, query.y1, query.x2, query.y2);
        benchmark::ClobberMemory();
    }
    // Read once, outside the timing: only the searches are compared.
    state.counters["steps"] = static_cast<double>(length(search));
    state.counters["expanded"] = static_cast<double>(expandedBy(search));
}

size_t expandedBy(const Astar& astar) { return astar.closedList().size(); }
size_t expandedBy(const reference::LiteralAstar& astar) { return astar.closed().size(); }
size_t fastLength(const Astar& astar) { return astar.pathLength(); }
size_t literalLength(const reference::LiteralAstar& astar) { return astar.route().size(); }

void BM_AstarRoute(benchmark::State& state) { run<Astar>(state, routeQuery(), fastLength); }
void BM_AstarRouteLiteral(benchmark::State& state) { run<reference::LiteralAstar>(state, routeQuery(), literalLength); }
void BM_AstarFailing(benchmark::State& state) { run<Astar>(state, failingQuery(), fastLength); }
void BM_AstarFailingLiteral(benchmark::State& state)
{
    run<reference::LiteralAstar>(state, failingQuery(), literalLength);
}

} // namespace

BENCHMARK(BM_AstarRoute)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AstarRouteLiteral)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AstarFailing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AstarFailingLiteral)->Unit(benchmark::kMicrosecond);
