#pragma once
// The command line of the `ravelhold` executable, by the usual conventions:
// long options as `--opt value` or `--opt=value`, unique abbreviations,
// short `-h`, `-v`, `-q`, and `--` to end the options.
#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace engine {

// An option the program adds to the host's (the game's --screenshot...).
// Exactly one of `value` (an option taking a value) and `flag` is set.
struct ExtraOption {
    std::string name;       // without the dashes
    std::string valueName;  // shown in the help, e.g. "FILE"
    std::string help;       // one line; may hold "\n" for more
    std::string* value = nullptr;
    bool* flag = nullptr;
};

struct HostOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    int verbosity = 0;         // +1 per -v, -1 per -q
    long frames = -1;          // -1: until the application ends (or the script does)
    bool seedGiven = false;
    long seed = 0;
    std::string scriptPath;    // "-" is standard input; empty: no script
    std::string resourcesDir;  // empty: the default search
    std::string writableDir;   // empty: the platform default

    // False, with `error` set, on an unknown option, a missing or bad value
    // or a stray argument. Values of `extras` are written only on success.
    static bool parse(const std::vector<std::string>& args, HostOptions& out, std::string& error,
                      const std::vector<ExtraOption>& extras = {});

    // The --help text: every option with its default, and where saves go.
    static std::string usage(const std::string& savesFolder, const std::vector<ExtraOption>& extras = {});

    // Info, one step more per -v (Debug at most), one step less per -q
    // (Error at least).
    LogLevel logLevel() const;
};

} // namespace engine
