// Battle frames (scheduler tick, scene visit into a renderer that paints
// nothing, pool drain) in network mode, where the player and the wave are on
// the map from the start, on the shipped stages 101 and 504: the stage's own
// first wave, and crowds of its own enemy types (20 enemies with 50 player
// bullets, 100 with 200). The bullets hang still along the top row, so every
// frame runs all their hit tests without any of them ending. Each run plays
// the same 600 frames (10 s) from the same seed; the time per iteration is
// one frame, against a budget of 16.67 ms.
#include "RHGameLayer/GameMainScene.h"
#include "RHGameLayer/SceneLayer.h"
#include "actors/Astar.h"
#include "actors/BulletSprite.h"
#include "actors/Player.h"
#include "data/Character.h"
#include "data/GameData.h"
#include "data/GameLoader.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/formats/UserDefaults.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFramesPerRun = 600;
constexpr float kFrame = 1.0f / 60.0f;

class NullRenderer : public engine::Renderer {
public:
    void setViewport(int, int, const engine::Size&) override {}
    void beginFrame(const engine::Color4B&) override {}
    void endFrame() override {}
    void drawTriangles(const engine::Texture2D*, const engine::Vertex* vertices, std::size_t, const std::uint16_t*,
                       std::size_t, const engine::DrawInfo&) override
    {
        benchmark::DoNotOptimize(vertices);
    }
    void pushClipRect(const engine::Rect&) override {}
    void popClipRect() override {}
};

// The stage's queue of enemy ids, repeated until it holds `count` of them.
std::string crowdOf(const std::string& queue, int count)
{
    std::vector<std::string> entries;
    std::stringstream in(queue);
    for (std::string entry; std::getline(in, entry, ',');)
        if (!entry.empty()) entries.push_back(entry);
    if (entries.empty()) return queue;
    std::string crowd;
    for (int i = 0; i < count; ++i) crowd += (i ? "," : "") + entries[static_cast<size_t>(i) % entries.size()];
    return crowd;
}

// Enters a network-mode battle on (mapId, layerId) with `enemies` enemies
// of the stage's own types in its first wave (0: the stage's own wave).
SceneLayer* enterBattle(engine::Renderer& renderer, int mapId, int layerId, int enemies, const std::string& writable)
{
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(std::string(RAVEL_FIXTURES_DIR) + "/../../Resources");
    files.setSearchPaths({"", "action/"});
    files.setWritablePath(writable);
    engine::UserDefaults::shared().setFilePath(writable + "UserDefault.plist");
    engine::Director& director = engine::Director::shared();
    director.reset();
    director.setFrameSize(800, 480);
    director.setDesignResolutionSize(800, 480);
    director.setRenderer(&renderer);
    GameLoader::shareGameLoader()->loadingPlist();
    GameData* data = GameData::sharedGameData();
    data->resetForTesting();
    engine::Array* players = PlayerDataManager::sharedPlayerDataManager()->getPlayerArray();
    if (players && players->count() > 0)
        data->setNpcId(static_cast<Character*>(players->objectAtIndex(0))->getCharacterId());
    data->setSelectGameModel(2);
    data->setMapId(mapId);
    data->setLayerId(layerId);
    MapDataManager* maps = MapDataManager::shareMapDataManager();
    maps->resetEnemyInStage(mapId, layerId);
    if (StageData* stage = maps->getStageDataWithMapIdAndLayerId(mapId, layerId); stage && enemies > 0) {
        stage->setEnemyIdStr(crowdOf(stage->getEnemyIdStr(), enemies));
        stage->setBatchNum(enemies);
        stage->setReFreshType(0);
    }
    ::srand48(7);
    director.runWithScene(GameMainScene::scene());
    director.mainLoopStep(kFrame);
    return _sl;
}

void addHangingBullets(SceneLayer* stage, int count)
{
    engine::TMXTiledMap* map = stage ? stage->getTiledMap() : nullptr;
    Player* player = stage ? stage->getUserPlayer() : nullptr;
    if (!map || !player) return;
    const engine::Size size = stage->tiledMapSize();
    for (int i = 0; i < count; ++i) {
        BulletSprite* bullet = BulletSprite::create("Ballistic_00.png");
        if (!bullet) return;
        const engine::Vec2 at(size.width * static_cast<float>(i + 1) / static_cast<float>(count + 1),
                              size.height - 4.0f);
        bullet->setInfo(at, 1.0f, player->getGun(), ACTION_STAND, BulletSprite::kOwnerPlayer, stage, 0, 0);
        map->addChild(bullet, 22, 22);
        bullet->startFlight();
    }
}

void BM_BattleFrame(benchmark::State& state)
{
    const int layerId = static_cast<int>(state.range(0));
    const int enemies = static_cast<int>(state.range(1));
    const int bullets = static_cast<int>(state.range(2));
    std::string pattern = (std::filesystem::temp_directory_path() / "ravel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    NullRenderer renderer;
    SceneLayer* stage = enterBattle(renderer, layerId / 100 * 100, layerId, enemies, pattern + "/");
    const int live = stage ? stage->getShowEnemyIndex() : 0;
    if (!stage || live == 0 || (enemies > 0 && live != enemies)) {
        state.SkipWithError("the stage did not start with its wave (content missing?)");
    } else {
        addHangingBullets(stage, bullets);
        engine::Director& director = engine::Director::shared();
        for (auto _ : state)
            director.mainLoopStep(kFrame);
        state.counters["enemies_at_start"] = live;
        state.counters["enemies_at_end"] = _sl ? _sl->getShowEnemyIndex() : 0;
        if (const Astar* astar = _sl ? _sl->getAstar() : nullptr) {
            // Path requests per frame, and how many a kept route answered.
            const double requests = static_cast<double>(astar->searchesRun() + astar->routesReused());
            state.counters["path_requests_per_frame"] = requests / static_cast<double>(state.iterations());
            state.counters["path_reused_pct"] =
                requests > 0 ? 100.0 * static_cast<double>(astar->routesReused()) / requests : 0;
        }
    }
    engine::Director::shared().reset();
    engine::Scheduler::shared().unscheduleAll();
    engine::AutoreleasePool::current().drain();
    engine::setLogSink(nullptr);
    std::filesystem::remove_all(pattern);
}

// Drawing one battle frame in the software renderer (screenshots, the
// headless demo): the stage's own wave, the camera on the player, then the
// map moved by a fractional offset as a following camera leaves it.
void BM_SoftwareBattleFrame(benchmark::State& state)
{
    const int layerId = static_cast<int>(state.range(0));
    const bool fractional = state.range(1) != 0;
    std::string pattern = (std::filesystem::temp_directory_path() / "ravel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::SoftwareRenderer renderer;
    SceneLayer* stage = enterBattle(renderer, layerId / 100 * 100, layerId, 0, pattern + "/");
    engine::Director& director = engine::Director::shared();
    for (int i = 0; i < 30; ++i) director.mainLoopStep(kFrame);
    engine::Scene* scene = director.getRunningScene();
    engine::TMXTiledMap* map = _sl ? _sl->getTiledMap() : nullptr;
    if (!stage || !scene || !map) {
        state.SkipWithError("the stage did not start (content missing?)");
    } else {
        const engine::Vec2 camera = map->getPosition();
        int frame = 0;
        for (auto _ : state) {
            if (fractional) {
                const float shift = 0.37f + static_cast<float>(frame++ % 7) * 0.11f;
                map->setPosition(camera.x - shift, camera.y);
            }
            renderer.beginFrame(engine::Color4B(0, 0, 0, 255));
            scene->visit(renderer, engine::AffineTransform::identity());
            renderer.endFrame();
            benchmark::DoNotOptimize(renderer.getPixels().data());
        }
        map->setPosition(camera);
    }
    director.setRenderer(nullptr);
    director.reset();
    engine::Scheduler::shared().unscheduleAll();
    engine::AutoreleasePool::current().drain();
    engine::setLogSink(nullptr);
    std::filesystem::remove_all(pattern);
}

} // namespace

BENCHMARK(BM_SoftwareBattleFrame)
    ->ArgNames({"stage", "fractional"})
    ->Args({101, 0})
    ->Args({101, 1})
    ->Args({504, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_BattleFrame)
    ->ArgNames({"stage", "enemies", "bullets"})
    ->Args({101, 0, 0})
    ->Args({504, 0, 0})
    ->Args({101, 20, 50})
    ->Args({504, 20, 50})
    ->Args({101, 100, 200})
    ->Args({504, 100, 200})
    ->Iterations(kFramesPerRun)
    ->Unit(benchmark::kMicrosecond);
