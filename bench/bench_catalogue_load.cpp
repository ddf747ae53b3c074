// The catalogue load over the shipped pack: the 28 property lists the
// welcome screen reads every time it is built, measured four ways in one
// run so the ratios hold on a noisy machine:
//   - a bare pugixml parse of the same bytes (the floor: XML only),
//   - the property-list reader over the same bytes (containers built),
//   - the read-only view of the same bytes the loader reads catalogues
//     through (XML and checks, no containers; only in the rounds below),
//   - GameLoader::loadingPlist as the welcome screen runs it again (each
//     catalogue checked by one stat and reused as parsed, the save files
//     held, records built, managers filled),
//   - the same load with nothing kept (the catalogues read and parsed, as
//     the first load of a run does; only in the rounds below),
//   - Python's plistlib over the same files (python3, timed in Python).
// The last benchmark prints the loader's ratios to the other three, twice:
// from the mean times of the benchmarks above, and from the best of many
// rounds that run the three C++ workloads one after the other (on a shared
// machine the benchmarks above can meet different loads; the rounds meet
// the same, and the best round is what plistlib's best of five compares to).
#include "data/GameLoader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/formats/Plist.h"
#include "engine/formats/PlistDocument.h"
#include "engine/formats/UserDefaults.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HeapPolicy.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kResources = std::string(RAVEL_FIXTURES_DIR) + "/../../Resources/";

// The heap as the game's host sets it up, for all four alike.
const bool kHeapAsInTheGame = (engine::keepFreedHeapUntilTrimmed(), true);

const std::vector<std::string>& catalogueNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list = {
            "playerInfoList.plist", "playerList.plist", "myhandgun.plist", "mygun.plist",
            "mycast.plist", "skillsave.plist", "playerOpen.plist", "skillList.plist",
            "gunList.plist", "gunOpen.plist", "stageList.plist", "mapLock.plist",
        };
        for (int map = 1; map <= 5; ++map) {
            list.push_back("map" + std::to_string(map) + "stageLock.plist");
            list.push_back("map" + std::to_string(map) + "stageClear.plist");
        }
        for (const char* name : {"achievementList.plist", "enemyList.plist", "challengeList.plist",
                                 "buffList.plist", "loginList.plist", "talkList.plist"})
            list.emplace_back(name);
        return list;
    }();
    return names;
}

const std::vector<std::string>& catalogueBytes()
{
    static const std::vector<std::string> files = [] {
        std::vector<std::string> all;
        for (const std::string& name : catalogueNames()) {
            std::ifstream in(kResources + name, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            all.push_back(bytes.str());
        }
        return all;
    }();
    return files;
}

std::int64_t totalBytes()
{
    std::int64_t total = 0;
    for (const std::string& bytes : catalogueBytes()) total += static_cast<std::int64_t>(bytes.size());
    return total;
}

// Wall seconds per load over the pack, as each benchmark saw them.
double gPugixml = 0;
double gReader = 0;
double gLoader = 0;

using Clock = std::chrono::steady_clock;

void finish(benchmark::State& state, Clock::time_point started, double& perLoad)
{
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    perLoad = state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
    state.SetBytesProcessed(state.iterations() * totalBytes());
    state.counters["files"] = static_cast<double>(catalogueNames().size());
}

void parseWithPugixml()
{
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    for (const std::string& bytes : catalogueBytes()) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(bytes.data(), bytes.size(), options));
    }
}

void parseWithReader()
{
    for (size_t i = 0; i < catalogueBytes().size(); ++i)
        benchmark::DoNotOptimize(engine::plist::parse(catalogueBytes()[i], catalogueNames()[i]));
    engine::AutoreleasePool::current().drain();
}

void viewWithDocument()
{
    for (size_t i = 0; i < catalogueBytes().size(); ++i) {
        engine::plist::Document document;
        benchmark::DoNotOptimize(document.load(catalogueBytes()[i], catalogueNames()[i]));
    }
}

void loadCatalogues()
{
    GameLoader::shareGameLoader()->loadingPlist();
    engine::AutoreleasePool::current().drain();
}

// Setting the search paths again, to the same, drops what was kept by the
// paths names led to.
void loadCataloguesKeepingNothing()
{
    engine::FileUtils::shared().setSearchPaths({""});
    loadCatalogues();
}

// The game's files over the shipped pack with a fresh writable folder. The
// first load (made here) makes the writable copies and reads the saves,
// which stay held in memory from then on: later loads check the resources
// and build every record again, as a later visit to the welcome screen does.
class LoaderSetUp {
public:
    LoaderSetUp()
    {
        engine::setLogSink([](const std::string&) {});
        std::string pattern = (std::filesystem::temp_directory_path() / "ravel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            return;
        }
        _writable = pattern + "/";
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setResourceRoot(kResources);
        files.setSearchPaths({""});
        files.setWritablePath(_writable);
        engine::UserDefaults::shared().setFilePath(_writable + "UserDefault.plist");
        loadCatalogues();
    }
    ~LoaderSetUp()
    {
        if (!_writable.empty()) std::filesystem::remove_all(_writable);
        engine::setLogSink(nullptr);
    }
    bool ready() const { return !_writable.empty(); }

private:
    std::string _writable;
};

void BM_CatalogueBarePugixml(benchmark::State& state)
{
    const auto started = Clock::now();
    for (auto _ : state) parseWithPugixml();
    finish(state, started, gPugixml);
}
BENCHMARK(BM_CatalogueBarePugixml)->Unit(benchmark::kMicrosecond);

void BM_CataloguePlistReader(benchmark::State& state)
{
    engine::setLogSink([](const std::string&) {});
    const auto started = Clock::now();
    for (auto _ : state) parseWithReader();
    finish(state, started, gReader);
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_CataloguePlistReader)->Unit(benchmark::kMicrosecond);

void BM_CatalogueLoadingPlist(benchmark::State& state)
{
    LoaderSetUp setUp;
    if (!setUp.ready()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const auto started = Clock::now();
    for (auto _ : state) loadCatalogues();
    finish(state, started, gLoader);
}
BENCHMARK(BM_CatalogueLoadingPlist)->Unit(benchmark::kMicrosecond);

// Best wall seconds of one pass of each workload over the rounds.
double gBestPugixml = 0;
double gBestReader = 0;
double gBestLoader = 0;
double gBestView = 0;
double gBestColdLoader = 0;

// One iteration is one round: a pugixml pass, a reader pass, a load, a pass
// of the view and a load with nothing kept, each timed alone.
void BM_CatalogueRounds(benchmark::State& state)
{
    LoaderSetUp setUp;
    if (!setUp.ready()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    double best[5] = {1e9, 1e9, 1e9, 1e9, 1e9};
    void (*const workloads[5])() = {parseWithPugixml, parseWithReader, loadCatalogues, viewWithDocument,
                                    loadCataloguesKeepingNothing};
    for (auto _ : state) {
        for (int w = 0; w < 5; ++w) {
            const auto started = Clock::now();
            workloads[w]();
            best[w] = std::min(best[w], std::chrono::duration<double>(Clock::now() - started).count());
        }
    }
    gBestPugixml = best[0];
    gBestReader = best[1];
    gBestLoader = best[2];
    gBestView = best[3];
    gBestColdLoader = best[4];
    state.counters["best_pugixml_us"] = best[0] * 1e6;
    state.counters["best_reader_us"] = best[1] * 1e6;
    state.counters["best_loader_us"] = best[2] * 1e6;
    state.counters["best_view_us"] = best[3] * 1e6;
    state.counters["best_cold_loader_us"] = best[4] * 1e6;
    state.counters["loader_over_pugixml"] = best[2] / best[0];
    state.counters["view_over_pugixml"] = best[3] / best[0];
    state.counters["cold_loader_over_pugixml"] = best[4] / best[0];
}
BENCHMARK(BM_CatalogueRounds)->Iterations(400)->Unit(benchmark::kMicrosecond);

// plistlib over the same files, timed inside Python (best of five rounds of
// repeated loads, so interpreter start-up is left out); one iteration is one
// python3 run, its reported time the manual time of the iteration.
void BM_CataloguePythonPlistlib(benchmark::State& state)
{
    std::string script =
        "import plistlib,sys,time\n"
        "blobs=[open(p,'rb').read() for p in sys.argv[1:]]\n"
        "n=20\nbest=1e9\n"
        "for _ in range(5):\n"
        "    t=time.perf_counter()\n"
        "    for _ in range(n):\n"
        "        for b in blobs: plistlib.loads(b)\n"
        "    best=min(best,(time.perf_counter()-t)/n)\n"
        "print(repr(best))\n";
    std::string command = "python3 -c \"" + script + "\"";
    for (const std::string& name : catalogueNames()) command += " '" + kResources + name + "'";
    double perLoad = 0;
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        char line[64] = {};
        const bool read = pipe && std::fgets(line, sizeof line, pipe);
        const int status = pipe ? pclose(pipe) : -1;
        if (!read || status != 0) {
            state.SkipWithError("python3 with plistlib did not run");
            return;
        }
        perLoad = std::strtod(line, nullptr);
        state.SetIterationTime(perLoad);
    }
    state.SetBytesProcessed(state.iterations() * totalBytes());
    if (gLoader > 0 && gPugixml > 0 && gReader > 0) {
        state.counters["plistlib_over_loader"] = perLoad / gLoader;
        state.counters["plistlib_over_reader"] = perLoad / gReader;
        state.counters["loader_over_pugixml"] = gLoader / gPugixml;
        state.counters["reader_over_pugixml"] = gReader / gPugixml;
        std::printf("catalogue load: plistlib %.2fx the loader's time, %.2fx the reader's; loader %.2fx and reader "
                    "%.2fx a bare pugixml parse\n",
                    perLoad / gLoader, perLoad / gReader, gLoader / gPugixml, gReader / gPugixml);
    }
    if (gBestLoader > 0 && gBestPugixml > 0 && gBestReader > 0) {
        state.counters["plistlib_over_best_loader"] = perLoad / gBestLoader;
        state.counters["best_loader_over_pugixml"] = gBestLoader / gBestPugixml;
        std::printf("catalogue load, best of interleaved rounds: plistlib %.2fx the loader's time, %.2fx the "
                    "reader's; loader %.2fx, reader %.2fx and view %.2fx a bare pugixml parse; with nothing kept, "
                    "plistlib %.2fx the loader's time, loader %.2fx a bare pugixml parse\n",
                    perLoad / gBestLoader, perLoad / gBestReader, gBestLoader / gBestPugixml,
                    gBestReader / gBestPugixml, gBestView / gBestPugixml, perLoad / gBestColdLoader,
                    gBestColdLoader / gBestPugixml);
    }
}
BENCHMARK(BM_CataloguePythonPlistlib)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

} // namespace
