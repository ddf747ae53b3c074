// Feeds arbitrary bytes to the property-list reader, then writes whatever it
// accepted and reads that back: both directions must survive anything, and
// a tree we wrote must read back to the same text.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/formats/Plist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (engine::Ref* root = engine::plist::parse(bytes, "fuzz.plist")) {
        const std::string written = engine::plist::serialize(root);
        if (!written.empty()) {
            engine::Ref* again = engine::plist::parse(written, "fuzz-rewritten.plist");
            // Our own output must always be readable and stable.
            if (!again || engine::plist::serialize(again) != written) {
                std::abort();
            }
        }
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
