// A whole story battle on stage 101 of the shipped content, played by the
// bot through the on-screen controls with the dialogue, headless (no
// drawing): how many simulated seconds run per wall-clock second.
#include "RHGameLayer/BattleHooks.h"
#include "RHGameLayer/GameMainScene.h"
#include "automation/Bot.h"
#include "data/GameData.h"
#include "data/GameLoader.h"
#include "data/MapDataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/formats/UserDefaults.h"
#include "engine/platform/FileUtils.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameLimit = 60 * 60 * 10;

void BM_BotBattleStage101(benchmark::State& state)
{
    engine::setLogSink([](const std::string&) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "ravel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string writable = pattern + "/";
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(std::string(RAVEL_FIXTURES_DIR) + "/../../Resources");
    files.setSearchPaths({"", "action/"});
    files.setWritablePath(writable);
    engine::UserDefaults::shared().setFilePath(writable + "UserDefault.plist");
    std::ostringstream report;
    Bot& bot = Bot::shared();
    bot.setReportStream(&report);

    long frames = 0;
    int battles = 0;
    int won = 0;
    double seconds = 0;
    for (auto _ : state) {
        engine::Director& director = engine::Director::shared();
        director.reset();
        director.setFrameSize(800, 480);
        director.setDesignResolutionSize(800, 480);
        restoreDefaultBattleHooks();
        GameLoader::shareGameLoader()->loadingPlist();
        GameData* data = GameData::sharedGameData();
        data->resetForTesting();
        data->setSelectGameModel(1);
        data->setChallengeId(-1);
        data->setMapId(100);
        data->setLayerId(101);
        data->setNpcId(1);
        battleHooks().setPrevState(BattleGameState::kBattle);
        ::srand48(battles + 1);
        MapDataManager::shareMapDataManager()->resetEnemyInStage(100, 101);
        director.runWithScene(GameMainScene::scene());
        bot.setEnabled(true);
        const int before = bot.reportsWritten();
        const auto start = std::chrono::steady_clock::now();
        int played = 0;
        while (played < kFrameLimit && bot.reportsWritten() == before) {
            director.mainLoopStep(kFrame);
            ++played;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += played;
        ++battles;
        if (report.str().find("\"won\":true") != std::string::npos)
            ++won;
        report.str("");
        bot.setEnabled(false);
        director.reset();
        engine::Scheduler::shared().unscheduleAll();
        engine::AutoreleasePool::current().drain();
    }
    state.counters["sim_seconds_per_second"] = seconds > 0 ? (static_cast<double>(frames) / 60.0) / seconds : 0;
    state.counters["frames_per_battle"] = battles ? static_cast<double>(frames) / battles : 0;
    state.counters["won"] = won;
    state.counters["battles"] = battles;
    bot.setReportStream(nullptr);
    engine::setLogSink(nullptr);
    std::filesystem::remove_all(writable);
}
BENCHMARK(BM_BotBattleStage101)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
