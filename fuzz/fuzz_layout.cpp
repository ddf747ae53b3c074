// Feeds arbitrary bytes to the layout reader: it must refuse or accept them
// without crashing, hanging or reading out of bounds.
#include "engine/base/Log.h"
#include "engine/formats/layout/LayoutParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto document = engine::layout::parseLayout(bytes, "fuzz/layout.json");
    if (document) {
        // Touch what a reader would use, so the sanitizers see it.
        for (const auto& animation : document->animations) {
            (void)document->animationNamed(animation.name);
        }
    }
    return 0;
}
