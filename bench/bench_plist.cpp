// Property-list speed on a catalogue-shaped document of about 100 KB: what
// the welcome screen reads every time it loads.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/formats/Plist.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Ids to dictionaries of short text fields, with some Chinese and escapes.
engine::Dictionary* makeCatalogue(std::size_t targetBytes)
{
    engine::Dictionary* root = engine::Dictionary::create();
    // The whole tree is serialized again before each batch of ten to measure it, so the text ends
    // at or just past the target, by less than one batch. Ids run on without gaps: 1000 to 1009,
    // then 1010 to 1019.
    for (int id = 1000; engine::plist::serialize(root).size() < targetBytes; id += 10) {
        for (int i = 0; i < 10; ++i) {
            engine::Dictionary* entry = engine::Dictionary::create();
            entry->setObject(engine::String::create("武器 " + std::to_string(id + i)), "name");
            // Entry 1005 gets the price "3015".
            entry->setObject(engine::String::create(std::to_string((id + i) * 3)), "price");
            entry->setObject(engine::String::create("0.75"), "speed");
            entry->setObject(engine::String::create("a < b & c"), "discreption");
            entry->setObject(engine::String::create("1|2|3"), "openRole");
            root->setObject(entry, std::to_string(id + i));
        }
    }
    return root;
}

// Built on the first call and kept, so both benchmarks work on the same text.
const std::string& document()
{
    static const std::string text = [] {
        std::string t = engine::plist::serialize(makeCatalogue(100 * 1024));
        // Drained only once the text is in t, because the tree is not retained here.
        engine::AutoreleasePool::current().drain();
        return t;
    }();
    return text;
}

void BM_PlistParse100KB(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::plist::parse(text, "bench.plist"));
        // Inside the timed loop, so freeing the tree counts towards the time and trees do not pile
        // up between iterations.
        engine::AutoreleasePool::current().drain();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlistParse100KB)->Unit(benchmark::kMicrosecond);

void BM_PlistSerialize100KB(benchmark::State& state)
{
    engine::Ref* root = engine::plist::parse(document(), "bench.plist");
    // Must come before the drain, which would otherwise free the tree the loop serializes; the
    // release at the end balances it.
    root->retain();
    engine::AutoreleasePool::current().drain();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::plist::serialize(root));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
    root->release();
}
BENCHMARK(BM_PlistSerialize100KB)->Unit(benchmark::kMicrosecond);

} // namespace
