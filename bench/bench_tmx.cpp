// Loading a 200 × 15 stage map (two layers) in each layer encoding, from
// text already in memory, so the numbers compare the decoders.
#include "engine/base/AutoreleasePool.h"
#include "engine/formats/tmx/TMXMapInfo.h"
#include "engine/formats/tmx/TMXParser.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, which loadMap reports as a missing fixture.
std::string readFixture(const std::string& encoding)
{
    std::ifstream in(std::string(RAVEL_FIXTURES_DIR) + "/tmx/encodings/map_" + encoding + ".tmx", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void loadMap(benchmark::State& state, const std::string& encoding)
{
    const std::string xml = readFixture(encoding);
    if (xml.empty()) {
        state.SkipWithError("fixture missing; run tools/make_tmx_fixtures.py");
        return;
    }
    for (auto _ : state) {
        const engine::TMXMapInfo* map = engine::tmx::parseMap(xml, "map_" + encoding + ".tmx", nullptr);
        if (!map) {
            state.SkipWithError("the map did not load");
            return;
        }
        benchmark::DoNotOptimize(map->getLayers()[0].gids.data());
        // Comes after the last use of map, which the pool may free here.
        engine::AutoreleasePool::current().drain();
    }
    // Counts the bytes of the XML text, not of the decoded tiles, so a compact encoding shows a
    // lower rate for the same time; compare times across encodings.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}

} // namespace

BENCHMARK_CAPTURE(loadMap, xml, std::string("xml"));
BENCHMARK_CAPTURE(loadMap, csv, std::string("csv"));
BENCHMARK_CAPTURE(loadMap, base64, std::string("base64"));
// The second argument only names the benchmark; the string picks the file, here map_zlib.tmx.
BENCHMARK_CAPTURE(loadMap, base64_zlib, std::string("zlib"));
BENCHMARK_CAPTURE(loadMap, base64_gzip, std::string("gzip"));
BENCHMARK_CAPTURE(loadMap, base64_zstd, std::string("zstd"));
