// Feeds arbitrary text to the script driver: every line must either run or be
// refused with "script:LINE: message", never crash.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/host/ScriptDriver.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Frames are not stepped: the parser and the input paths are under test, not
// the game, and a huge "frames" count must not stall the fuzzer.
class InertContext : public engine::ScriptContext {
public:
    void runFrames(int) override {}
    void enterBackground() override {}
    void enterForeground() override {}
    std::ostream& output() override { return _out; }
    bool hasEnded() const override { return false; }

private:
    std::ostringstream _out;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    InertContext context;
    std::ostringstream errors;
    engine::ScriptDriver driver;
    driver.run(script, context, errors);
    engine::AutoreleasePool::current().drain();
    return 0;
}
