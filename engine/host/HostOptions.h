#pragma once
// The command line of the `ravelhold` executable.
#include <string>
#include <vector>

namespace engine {

struct HostOptions {
    bool headless = false;
    bool help = false;
    long frames = -1;          // -1: until the application ends (or the script does)
    bool seedGiven = false;
    long seed = 0;
    std::string scriptPath;    // "-" is standard input; empty: no script
    std::string resourcesDir;  // empty: the default search
    std::string writableDir;   // empty: the platform default

    // False, with `error` set, on an unknown option or a bad value.
    static bool parse(const std::vector<std::string>& args, HostOptions& out, std::string& error);
    static const char* usage();
};

} // namespace engine
