// Loading every catalogue and save file into the managers, as the welcome
// screen does each time it is built. The first run (outside the timing) makes
// the writable copies, so the timed runs read resources and saves.
#include "data/GameLoader.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/formats/UserDefaults.h"
#include "engine/platform/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

static void BM_LoadingPlist(benchmark::State& state)
{
    engine::setLogSink([](const std::string&) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "ravel-bench-XXXXXX").string();
    const std::string writable = std::string(mkdtemp(pattern.data())) + "/";
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(RAVEL_FIXTURES_DIR "/catalogue");
    files.setWritablePath(writable);
    engine::UserDefaults::shared().setFilePath(writable + "UserDefault.plist");

    GameLoader::shareGameLoader()->loadingPlist();
    engine::AutoreleasePool::current().drain();
    for (auto _ : state) {
        GameLoader::shareGameLoader()->loadingPlist();
        engine::AutoreleasePool::current().drain();
    }
    std::filesystem::remove_all(writable);
}
BENCHMARK(BM_LoadingPlist)->Unit(benchmark::kMicrosecond);
