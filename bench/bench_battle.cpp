// One battle frame (scheduler tick, scene visit into a renderer that paints
// nothing, pool drain) in network mode, where the player and the first wave
// are on the map from the start: stage 101 of the shipped content with its
// first wave, and the fixture stage with a wave of 20 enemies.
#include "RHGameLayer/GameMainScene.h"
#include "RHGameLayer/SceneLayer.h"
#include "data/Character.h"
#include "data/EnemyDataManager.h"
#include "data/GameData.h"
#include "data/GameLoader.h"
#include "data/GunDataManager.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/formats/UserDefaults.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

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

std::string makeWritableDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ravel-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

// Loads the catalogues from `root` and enters a network-mode battle on
// stage 101; returns the live enemy count.
int enterBattle(const std::string& root, const std::vector<std::string>& searchPaths, NullRenderer& renderer,
                const std::function<void()>& adjustRecords)
{
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(root);
    files.setSearchPaths(searchPaths);
    const std::string writable = makeWritableDir();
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
    adjustRecords();
    data->setSelectGameModel(2);
    data->setMapId(100);
    data->setLayerId(101);
    MapDataManager::shareMapDataManager()->resetEnemyInStage(100, 101);
    director.runWithScene(GameMainScene::scene());
    director.mainLoopStep(1.0f / 60);
    SceneLayer* stage = _sl;
    return stage ? stage->getShowEnemyIndex() : 0;
}

void runFrames(benchmark::State& state, int liveEnemies)
{
    engine::Director& director = engine::Director::shared();
    for (auto _ : state) {
        director.mainLoopStep(1.0f / 60);
    }
    state.counters["enemies"] = liveEnemies;
    director.reset();
    engine::Scheduler::shared().unscheduleAll();
    engine::AutoreleasePool::current().drain();
    engine::setLogSink(nullptr);
}

void BM_BattleFrameStage101(benchmark::State& state)
{
    NullRenderer renderer;
    const std::string resources = std::string(RAVEL_FIXTURES_DIR) + "/../../Resources";
    const int enemies = enterBattle(resources, {"", "action/"}, renderer, [] {
        PlayerDataManager* players = PlayerDataManager::sharedPlayerDataManager();
        engine::Array* all = players->getPlayerArray();
        if (all && all->count() > 0) {
            GameData::sharedGameData()->setNpcId(static_cast<Character*>(all->objectAtIndex(0))->getCharacterId());
        }
    });
    if (enemies == 0) {
        state.SkipWithError("stage 101 did not start with a wave (content missing?)");
        return;
    }
    runFrames(state, enemies);
}
BENCHMARK(BM_BattleFrameStage101)->Unit(benchmark::kMicrosecond);

void BM_BattleFrameTwentyEnemies(benchmark::State& state)
{
    NullRenderer renderer;
    const int enemies = enterBattle(RAVEL_FIXTURES_DIR, {"", "battle/", "catalogue/"}, renderer, [] {
        Character* hero = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(1);
        if (hero) {
            hero->setPlayerEnName("Hero");
            hero->setGunId(0);
            hero->setHandGunId(1000);
        }
        if (GunData* pistol = GunDataManager::sharedGunDataManager()->getGunDataWithID(1000)) pistol->setActionFlag(1);
        if (EnemyData* zombie = EnemyDataManager::shareEnemyDataManager()->getEnemyDataWithId(5)) {
            zombie->setEnemyEnName("Zombie");
        }
        StageData* stage = MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(100, 101);
        if (stage) {
            std::string queue;
            for (int i = 0; i < 20; ++i) queue += i ? ",5|0" : "5|0";
            stage->setEnemyIdStr(queue);
            stage->setBatchNum(20);
            stage->setReFreshType(0);
        }
        GameData::sharedGameData()->setNpcId(1);
    });
    if (enemies != 20) {
        state.SkipWithError("the synthetic stage did not start with 20 enemies");
        return;
    }
    runFrames(state, enemies);
}
BENCHMARK(BM_BattleFrameTwentyEnemies)->Unit(benchmark::kMicrosecond);

} // namespace
