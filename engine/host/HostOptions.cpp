#include "engine/host/HostOptions.h"

#include <cerrno>
#include <cstdlib>

namespace engine {

namespace {

bool parseLong(const std::string& text, long& out)
{
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

} // namespace

const char* HostOptions::usage()
{
    return "usage: ravelhold [options]\n"
           "  --headless        run without a window or audio device, fixed 1/60 s frames\n"
           "  --frames N        run N frames (before the script, if any), then exit\n"
           "  --seed N          seed the random generator (default: the current time)\n"
           "  --script FILE     run a command script (\"-\" reads standard input), then exit\n"
           "  --resources DIR   the resource folder (default: Resources next to the executable)\n"
           "  --writable DIR    the folder for saved data\n"
           "  --help            show this text\n";
}

bool HostOptions::parse(const std::vector<std::string>& args, HostOptions& out, std::string& error)
{
    out = HostOptions();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--frames") {
            if (!value(text)) return false;
            if (!parseLong(text, out.frames) || out.frames < 0) {
                error = "--frames needs a non-negative whole number, not '" + text + "'";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(text)) return false;
            if (!parseLong(text, out.seed)) {
                error = "--seed needs a whole number, not '" + text + "'";
                return false;
            }
            out.seedGiven = true;
        } else if (arg == "--script") {
            if (!value(out.scriptPath)) return false;
        } else if (arg == "--resources") {
            if (!value(out.resourcesDir)) return false;
        } else if (arg == "--writable") {
            if (!value(out.writableDir)) return false;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

} // namespace engine
