// Whole story battles of the shipped content, played by the bot through the
// on-screen controls with the dialogue, drawn into the recording renderer
// as the headless host does: how many simulated seconds run per wall-clock
// second, on stage 101 and 504, over all battles, over the first of the
// run and over the later ones. Then memory over many battles in one
// process: the resident set after the first battle and after the last,
// drawn as the headless host draws or, as a desktop window does, through the
// SDL renderer (here SDL's software renderer over an 800 x 480 surface, so
// the uploaded textures are counted in this process too).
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
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SdlRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <unistd.h>
#include <sstream>
#include <string>

#include <SDL.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameLimit = 60 * 60 * 10;

// The resident set in bytes, from /proc/self/statm.
double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The desktop's renderer class drawing into memory.
class OffscreenSdlTarget {
public:
    OffscreenSdlTarget()
    {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32);
        _sdl = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
        if (_sdl) _renderer = std::make_unique<engine::SdlRenderer>(_sdl);
    }
    ~OffscreenSdlTarget()
    {
        _renderer.reset();
        if (_sdl) SDL_DestroyRenderer(_sdl);
        if (_surface) SDL_FreeSurface(_surface);
    }
    OffscreenSdlTarget(const OffscreenSdlTarget&) = delete;
    OffscreenSdlTarget& operator=(const OffscreenSdlTarget&) = delete;
    engine::Renderer* renderer() const { return _renderer.get(); }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> _renderer;
};

class BotSession {
public:
    explicit BotSession(bool desktopRenderer = false)
    {
        if (desktopRenderer) _desktop = std::make_unique<OffscreenSdlTarget>();
        engine::setLogSink([](const std::string&) {});
        std::string pattern = (std::filesystem::temp_directory_path() / "ravel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) _writable = pattern + "/";
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setResourceRoot(std::string(RAVEL_FIXTURES_DIR) + "/../../Resources");
        files.setSearchPaths({"", "action/"});
        files.setWritablePath(_writable);
        engine::UserDefaults::shared().setFilePath(_writable + "UserDefault.plist");
        Bot::shared().setReportStream(&_report);
    }
    ~BotSession()
    {
        Bot::shared().setReportStream(nullptr);
        engine::Director::shared().setRenderer(nullptr);
        engine::setLogSink(nullptr);
        if (!_writable.empty()) std::filesystem::remove_all(_writable);
    }
    bool ready() const { return !_writable.empty() && (!_desktop || _desktop->renderer()); }

    // Plays one battle to its end (or the frame limit); returns the frames.
    int play(int mapId, int layerId, long seed, double& seconds)
    {
        engine::Director& director = engine::Director::shared();
        director.reset();
        director.setFrameSize(800, 480);
        director.setDesignResolutionSize(800, 480);
        director.setRenderer(_desktop ? _desktop->renderer() : &_renderer);
        restoreDefaultBattleHooks();
        GameLoader::shareGameLoader()->loadingPlist();
        GameData* data = GameData::sharedGameData();
        data->resetForTesting();
        data->setSelectGameModel(1);
        data->setChallengeId(-1);
        data->setMapId(mapId);
        data->setLayerId(layerId);
        data->setNpcId(1);
        battleHooks().setPrevState(BattleGameState::kBattle);
        ::srand48(seed);
        MapDataManager::shareMapDataManager()->resetEnemyInStage(mapId, layerId);
        director.runWithScene(GameMainScene::scene());
        Bot& bot = Bot::shared();
        bot.setEnabled(true);
        const int before = bot.reportsWritten();
        const auto start = std::chrono::steady_clock::now();
        int played = 0;
        while (played < kFrameLimit && bot.reportsWritten() == before) {
            director.mainLoopStep(kFrame);
            ++played;
        }
        // One more frame: the result screen replaces the battle, and the
        // frame's end frees what the battle alone used.
        director.mainLoopStep(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        won += _report.str().find("\"won\":true") != std::string::npos ? 1 : 0;
        _report.str("");
        bot.setEnabled(false);
        director.reset();
        engine::Scheduler::shared().unscheduleAll();
        engine::AutoreleasePool::current().drain();
        // The reset tore the battle down outside a frame: free now what the
        // end of the battle scene frees at the end of its last frame.
        engine::Director::purgeUnusedPictures();
        return played;
    }

    int won = 0;

private:
    std::string _writable;
    std::ostringstream _report;
    engine::RecordingRenderer _renderer;
    std::unique_ptr<OffscreenSdlTarget> _desktop;
};

void BM_BotBattle(benchmark::State& state)
{
    const int layerId = static_cast<int>(state.range(0));
    BotSession session;
    if (!session.ready()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    long frames = 0;
    int battles = 0;
    double seconds = 0;
    // The first battle of a run (in a fresh process, the first at all) also
    // reads what the later ones find loaded (picture files, layouts, fonts;
    // the recording renderer decodes no picture): it is counted on its own
    // too.
    long firstFrames = 0;
    double firstSeconds = 0;
    for (auto _ : state) {
        frames += session.play(layerId / 100 * 100, layerId, battles + 1, seconds);
        if (battles == 0) {
            firstFrames = frames;
            firstSeconds = seconds;
        }
        ++battles;
    }
    const auto simulatedPerSecond = [](long played, double wall) {
        return wall > 0 ? (static_cast<double>(played) / 60.0) / wall : 0;
    };
    state.counters["sim_seconds_per_second"] = simulatedPerSecond(frames, seconds);
    state.counters["first_battle_sim_seconds_per_second"] = simulatedPerSecond(firstFrames, firstSeconds);
    state.counters["later_battles_sim_seconds_per_second"] =
        simulatedPerSecond(frames - firstFrames, seconds - firstSeconds);
    state.counters["frames_per_battle"] = battles ? static_cast<double>(frames) / battles : 0;
    state.counters["won"] = session.won;
    state.counters["battles"] = battles;
}
BENCHMARK(BM_BotBattle)->ArgName("stage")->Arg(101)->Arg(504)->Unit(benchmark::kMillisecond)->Iterations(3);

// Many battles in one process, on stage 101 only or cycling over the twenty
// story stages, with the headless or the desktop renderer; the counters are
// the resident set after the first battle, after the twentieth and after the
// last, in MB. The time is of the whole run (the software-drawn desktop
// case paints every frame on the CPU: about ten minutes).
void BM_ResidentSetOverBattles(benchmark::State& state)
{
    const int battles = static_cast<int>(state.range(0));
    const int stages = static_cast<int>(state.range(1));
    const bool desktop = state.range(2) != 0;
    for (auto _ : state) {
        BotSession session(desktop);
        if (!session.ready()) {
            state.SkipWithError("no temporary folder");
            return;
        }
        double seconds = 0;
        double afterFirst = 0, afterRound = 0;
        double heapAfterFirst = 0, heapAfterRound = 0;
        for (int i = 0; i < battles; ++i) {
            const int stage = i % stages;
            const int map = stage / 4 + 1;
            session.play(map * 100, map * 100 + stage % 4 + 1, i + 1, seconds);
            if (i == 0) {
                afterFirst = residentBytes();
                heapAfterFirst = static_cast<double>(mallinfo2().uordblks);
            }
            if (i == 19) {
                afterRound = residentBytes();
                heapAfterRound = static_cast<double>(mallinfo2().uordblks);
            }
        }
        const double last = residentBytes();
        state.counters["rss_after_first_MB"] = afterFirst / 1e6;
        state.counters["rss_after_20_MB"] = afterRound / 1e6;
        state.counters["rss_after_last_MB"] = last / 1e6;
        state.counters["growth_after_first_MB"] = (last - afterFirst) / 1e6;
        state.counters["growth_after_20_MB"] = (last - afterRound) / 1e6;
        // Bytes the allocator hands out: growth here is held memory, growth
        // of the resident set alone is the allocator's own slack.
        const double heap = static_cast<double>(mallinfo2().uordblks);
        state.counters["heap_growth_after_first_MB"] = (heap - heapAfterFirst) / 1e6;
        state.counters["heap_growth_after_20_MB"] = (heap - heapAfterRound) / 1e6;
        state.counters["won"] = session.won;
    }
}
BENCHMARK(BM_ResidentSetOverBattles)
    ->ArgNames({"battles", "stages", "sdl"})
    ->Args({200, 1, 0})
    ->Args({60, 20, 0})
    ->Args({20, 20, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
