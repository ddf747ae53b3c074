// One change of progress saved: through the held save file (change the
// dictionary in memory, write it), next to reading the file back from disk
// before each change. Both write the whole file atomically with its fsyncs,
// so the difference is what the re-read costs.
#include "data/GameLoader.h"
#include "data/GameTool.h"
#include "data/SaveFile.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/formats/Plist.h"
#include "engine/formats/UserDefaults.h"
#include "engine/platform/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char* const kFile = "achievementList.plist";

std::string startInTemporaryFolder()
{
    engine::setLogSink([](const std::string&) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "ravel-bench-XXXXXX").string();
    const std::string writable = std::string(mkdtemp(pattern.data())) + "/";
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(RAVEL_FIXTURES_DIR "/catalogue");
    files.setWritablePath(writable);
    engine::UserDefaults::shared().setFilePath(writable + "UserDefault.plist");
    savefile::forgetForTesting();
    GameLoader::shareGameLoader()->loadingPlist();
    engine::AutoreleasePool::current().drain();
    return writable;
}

} // namespace

static void BM_SaveThroughTheHeldFile(benchmark::State& state)
{
    const std::string writable = startInTemporaryFolder();
    int value = 0;
    for (auto _ : state) {
        savefile::writeEntryValues(kFile, "1005", {{"whetherComplete", std::to_string(value++ & 1)}});
    }
    std::filesystem::remove_all(writable);
}
BENCHMARK(BM_SaveThroughTheHeldFile)->Unit(benchmark::kMicrosecond);

static void BM_SaveReadingTheFileFirst(benchmark::State& state)
{
    const std::string writable = startInTemporaryFolder();
    int value = 0;
    for (auto _ : state) {
        engine::Dictionary* root = GameTool::sharedGameTool()->getWritableData(kFile);
        root->dictionaryForKey("1005")->setObject(engine::String::create(std::to_string(value++ & 1)),
                                                  "whetherComplete");
        engine::plist::write(root, GameTool::writablePathFor(kFile));
        engine::AutoreleasePool::current().drain();
    }
    std::filesystem::remove_all(writable);
}
BENCHMARK(BM_SaveReadingTheFileFirst)->Unit(benchmark::kMicrosecond);
