// One path query on the largest platform grid of the shipped stage maps, the
// grid built the way the stage layer builds it: one row per map row holding a
// platform or ground tile, a cell standable where that row has one.
#include "actors/Astar.h"
#include "actors/Map.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/formats/tmx/TMXMapInfo.h"
#include "engine/formats/tmx/TMXParser.h"

#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kResources = std::string(RAVEL_FIXTURES_DIR) + "/../../Resources";

struct StageGrid {
    std::string name;
    std::unique_ptr<Map> grid;
};

bool isPlatformTile(const engine::TMXMapInfo& map, std::uint32_t gid)
{
    if (gid == 0)
        return false;
    engine::Dictionary* properties = map.propertiesForGid(gid);
    if (!properties)
        return false;
    const std::string& value = properties->valueForKey("collisionElement")->getString();
    return value == "1" || value == "2";
}

std::unique_ptr<Map> gridOf(const engine::TMXMapInfo& map)
{
    const engine::TMXLayerInfo* layer = map.layerNamed("collisionElement");
    if (!layer)
        return nullptr;
    std::vector<int> rows;
    for (int y = 0; y < layer->height; ++y)
        for (int x = 0; x < layer->width; ++x)
            if (isPlatformTile(map, layer->gidAt(x, y))) {
                rows.push_back(y);
                break;
            }
    auto grid = std::make_unique<Map>(layer->width, static_cast<int>(rows.size()));
    for (size_t k = 0; k < rows.size(); ++k)
        for (int x = 0; x < layer->width; ++x)
            if (isPlatformTile(map, layer->gidAt(x, rows[k])))
                grid->setobstacle(x, static_cast<int>(k));
    return grid;
}

StageGrid largestStageGrid()
{
    StageGrid best;
    DIR* dir = opendir(kResources.c_str());
    if (!dir)
        return best;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind("stage", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmx")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::ifstream in(kResources + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const engine::TMXMapInfo* map = engine::tmx::parseMap(text.str(), kResources + "/" + name, nullptr);
        std::unique_ptr<Map> grid = map ? gridOf(*map) : nullptr;
        const auto cells = [](const Map* g) { return g ? g->getWidth() * g->getHeight() : -1; };
        if (grid && cells(grid.get()) > cells(best.grid.get())) {
            best.name = name;
            best.grid = std::move(grid);
        }
        engine::AutoreleasePool::current().drain();
    }
    return best;
}

// The first standable cell of a row from the left (fromLeft) or the right.
int edgeColumn(const Map& grid, int row, bool fromLeft)
{
    for (int i = 0; i < grid.getWidth(); ++i) {
        const int x = fromLeft ? i : grid.getWidth() - 1 - i;
        if (grid.value(x, row) == '1')
            return x;
    }
    return 0;
}

// Bottom-left to top-right: the longest climb a chasing enemy plans.
void acrossTheStage(benchmark::State& state)
{
    static StageGrid stage = largestStageGrid();
    if (!stage.grid || stage.grid->getHeight() == 0) {
        state.SkipWithError("no stage map with a collision layer under Resources/");
        return;
    }
    Map& grid = *stage.grid;
    const int bottom = grid.getHeight() - 1;
    const int x1 = edgeColumn(grid, bottom, true);
    const int x2 = edgeColumn(grid, 0, false);
    Astar astar(&grid);
    for (auto _ : state) {
        astar.findpath(x1, bottom, x2, 0);
        benchmark::DoNotOptimize(astar.pathLength());
    }
    state.SetLabel(stage.name + " " + std::to_string(grid.getWidth()) + "x" + std::to_string(grid.getHeight()));
}

// A goal in a gap: the search visits every reachable cell before giving up,
// which is what the stage's retry two columns over costs first.
void unreachableGoal(benchmark::State& state)
{
    static StageGrid stage = largestStageGrid();
    if (!stage.grid || stage.grid->getHeight() == 0) {
        state.SkipWithError("no stage map with a collision layer under Resources/");
        return;
    }
    Map& grid = *stage.grid;
    const int bottom = grid.getHeight() - 1;
    Astar astar(&grid);
    for (auto _ : state) {
        astar.findpath(edgeColumn(grid, bottom, true), bottom, grid.getWidth() + 5, 0);
        benchmark::DoNotOptimize(astar.closedList().size());
    }
    state.SetLabel(stage.name);
}

} // namespace

BENCHMARK(acrossTheStage)->Unit(benchmark::kMicrosecond);
BENCHMARK(unreachableGoal)->Unit(benchmark::kMicrosecond);
