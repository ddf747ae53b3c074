/*
 * Reads the command line into a HostOptions and writes the matching help text. Both parse and
 * usage go through the built-in table and then the caller's extra options, so a row there is
 * enough to make an option known and documented, while its effect lies in the switch in parse.
 * parse builds a getopt table, loops over the words and stops at the first problem with a message
 * in `error`. Values for extra options are held back until the whole line has been accepted.
 */
#include "engine/host/HostOptions.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>

namespace engine {

namespace {

// The whole text must be a number: "12x" leaves `end` at the x and is refused. The empty text
// needs its own test, because strtol would read it as 0 with `end` on the terminator. `out`
// changes only on success.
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

// Options with a short form use their letter as id. The rest start at 1000, above any character,
// so the two kinds cannot collide. kFirstExtra has to stay last, because extra options are
// numbered upwards from it.
enum Id : int {
    kHelp = 'h',
    kVerbose = 'v',
    kQuiet = 'q',
    kHeadless = 1000,
    kVersion,
    kFrames,
    kSeed,
    kScript,
    kResources,
    kWritable,
    kFirstExtra,
};

struct Builtin {
    const char* name;
    const char* valueName;  // null: takes no value
    int id;
    const char* help;
};

constexpr Builtin kBuiltins[] = {
    {"headless", nullptr, kHeadless, "run without a window or audio device, fixed 1/60 s frames"},
    {"frames", "N", kFrames, "run N frames (before the script, if any), then exit\n(default: until the game ends)"},
    {"seed", "N", kSeed, "seed the random generator (default: the current time)"},
    {"script", "FILE", kScript, "run a command script (\"-\" reads standard input), then exit;\nimplies --headless"},
    {"resources", "DIR", kResources,
     "the content folder (default: Resources or ../share/ravelhold\n"
     "beside the executable, else ravelhold in $XDG_DATA_DIRS)"},
    {"writable", "DIR", kWritable, "the folder for saved data (default: %SAVES%)"},
    {"verbose", nullptr, kVerbose, "log debug lines too"},
    {"quiet", nullptr, kQuiet, "log warnings and errors only (-qq: errors only)"},
    {"help", nullptr, kHelp, "show this text and exit"},
    {"version", nullptr, kVersion, "show the version and exit"},
};

// getopt keeps its state in globals; parses are rare, but keep them apart.
std::mutex& getoptMutex()
{
    static std::mutex m;
    return m;
}

// Options without a short form get four spaces in place of "-h, ", so that the long names line up.
// Extra options pass id 0 to end up there.
std::string optionColumn(const std::string& name, const char* valueName, int id)
{
    std::string column = "  ";
    if (id == kHelp || id == kVerbose || id == kQuiet) {
        column += std::string("-") + static_cast<char>(id) + ", ";
    } else {
        column += "    ";
    }
    column += "--" + name;
    if (valueName) column += std::string(" ") + valueName;
    return column;
}

void appendOption(std::ostringstream& out, const std::string& column, const std::string& help)
{
    constexpr std::size_t kHelpColumn = 24;
    std::istringstream lines(help);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        std::string lead = first ? column : std::string();
        // A name column of 24 characters or more gets a line to itself. That leaves at least one
        // space before the help text and keeps the subtraction below from wrapping around.
        if (lead.size() + 1 > kHelpColumn && first) {
            out << lead << "\n";
            lead.clear();
        }
        out << lead << std::string(kHelpColumn - lead.size(), ' ') << line << "\n";
        first = false;
    }
}

} // namespace

std::string HostOptions::usage(const std::string& savesFolder, const std::vector<ExtraOption>& extras)
{
    std::ostringstream out;
    out << "Usage: ravelhold [OPTION]...\n"
           "Play the game in a window, or headless with --headless or --script.\n\n";
    for (const Builtin& option : kBuiltins) {
        std::string help = option.help;
        const std::size_t saves = help.find("%SAVES%");
        // 7 is the length of "%SAVES%".
        if (saves != std::string::npos) help.replace(saves, 7, savesFolder);
        appendOption(out, optionColumn(option.name, option.valueName, option.id), help);
    }
    for (const ExtraOption& extra : extras) {
        appendOption(out, optionColumn(extra.name, extra.value ? extra.valueName.c_str() : nullptr, 0), extra.help);
    }
    out << "\nSaves go to " << savesFolder << " unless --writable says otherwise.\n"
           "Exit status: 0 when the run ends normally, 1 when the game cannot start\n"
           "or a file cannot be written, 2 for a bad command line or script line.\n";
    return out.str();
}

bool HostOptions::parse(const std::vector<std::string>& args, HostOptions& out, std::string& error,
                        const std::vector<ExtraOption>& extras)
{
    // Starts from defaults, so nothing from an earlier parse survives in `out`. After a failure it
    // may hold the options read before the bad one.
    out = HostOptions();
    std::vector<option> table;
    for (const Builtin& b : kBuiltins) {
        table.push_back({b.name, b.valueName ? required_argument : no_argument, nullptr, b.id});
    }
    for (std::size_t i = 0; i < extras.size(); ++i) {
        table.push_back({extras[i].name.c_str(), extras[i].value ? required_argument : no_argument, nullptr,
                         kFirstExtra + static_cast<int>(i)});
    }
    // getopt_long finds the end of the table by this all-zero row.
    table.push_back({nullptr, 0, nullptr, 0});

    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    // getopt takes the first word for the program's name and skips it.
    words.push_back("ravelhold");
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken once `words` is complete; a later insertion could move the strings
    // and leave them dangling.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // Collected here and copied out after the last check, so a refused command line leaves the
    // callers' variables untouched.
    std::vector<std::string> extraValues(extras.size());
    std::vector<bool> extraSet(extras.size(), false);
    // Finds the long name for an id, so that a short "-h" is also reported as "--help"; an id
    // without a table row falls back to its letter.
    auto nameOf = [&](int id) -> std::string {
        for (const option& o : table) {
            if (o.name && o.val == id) return std::string("--") + o.name;
        }
        return std::string("-") + static_cast<char>(id);
    };

    // Held until parse returns, because `optind` is still read after the loop.
    std::lock_guard<std::mutex> lock(getoptMutex());
    // Silences getopt's own messages; problems go to the caller through `error`.
    opterr = 0;
    optind = 0;  // 0, not 1: GNU getopt starts over, forgetting an earlier parse
    // "+": stop at the first word that is not an option, so a stray word is
    // reported rather than quietly moved aside; ":": report a missing value.
    const char* shortOptions = "+:hvq";
    const int argc = static_cast<int>(argv.size()) - 1;
    for (;;) {
        int index = -1;
        const int id = getopt_long(argc, argv.data(), shortOptions, table.data(), &index);
        if (id == -1) break;
        const std::string given = optind - 1 < argc ? argv[static_cast<std::size_t>(optind - 1)] : "";
        if (id == '?') {
            // An id from 1000 up means a known long option was given a value it does not take, as
            // in "--headless=1".
            if (optopt >= kHeadless) {
                error = nameOf(optopt) + " takes no value";
            } else if (optopt != 0) {
                error = std::string("unknown option '-") + static_cast<char>(optopt) + "'";
            } else {
                // With `optopt` 0 a long name was unknown or ambiguous, and getopt does not say
                // which. Comparing the word with the names as a prefix tells them apart: "--ver"
                // fits --verbose and --version and both are listed, while a word that fits none is
                // unknown.
                const std::string word = given.substr(0, given.find('='));
                std::string candidates;
                for (const option& o : table) {
                    const std::string name = o.name ? std::string("--") + o.name : std::string();
                    if (word.size() > 2 && name.compare(0, word.size(), word) == 0) {
                        candidates += (candidates.empty() ? "" : ", ") + name;
                    }
                }
                error = candidates.empty() ? "unknown option '" + word + "'"
                                           : "ambiguous option '" + word + "' (" + candidates + ")";
            }
            return false;
        }
        if (id == ':') {
            error = nameOf(optopt) + " needs a value";
            return false;
        }
        const std::string value = optarg ? optarg : "";
        // "--script=" hands over an empty text rather than no value; it is treated as missing.
        if (optarg && value.empty()) {
            error = nameOf(id) + " needs a value";
            return false;
        }
        switch (id) {
        case kHeadless: out.headless = true; break;
        case kHelp: out.help = true; break;
        case kVersion: out.version = true; break;
        // Counts up and down, so repeats add up (-qq gives -2) and -v and -q cancel each other.
        case kVerbose: ++out.verbosity; break;
        case kQuiet: --out.verbosity; break;
        case kFrames:
            if (!parseLong(value, out.frames) || out.frames < 0) {
                error = "--frames needs a non-negative whole number, not '" + value + "'";
                return false;
            }
            break;
        case kSeed:
            if (!parseLong(value, out.seed)) {
                error = "--seed needs a whole number, not '" + value + "'";
                return false;
            }
            out.seedGiven = true;
            break;
        case kScript: out.scriptPath = value; break;
        case kResources: out.resourcesDir = value; break;
        case kWritable: out.writableDir = value; break;
        // Turns the id back into an index into `extras`. Every built-in option needs a case above,
        // since its id would give an index outside the list.
        default: {
            const std::size_t extra = static_cast<std::size_t>(id - kFirstExtra);
            extraSet[extra] = true;
            extraValues[extra] = value;
            break;
        }
        }
    }
    // The loop stops at the first word that is no option, or after "--", so whatever is left has
    // no meaning here.
    if (optind < argc) {
        error = std::string("unexpected argument '") + argv[static_cast<std::size_t>(optind)] + "'";
        return false;
    }
    for (std::size_t i = 0; i < extras.size(); ++i) {
        if (!extraSet[i]) continue;
        // Both pointers are optional: a value option may have a flag as well, to tell that it was
        // given.
        if (extras[i].value) *extras[i].value = extraValues[i];
        if (extras[i].flag) *extras[i].flag = true;
    }
    return true;
}

// Moves from Info by the net count and stops at either end, so further -q after the second, or a
// second -v, change nothing.
LogLevel HostOptions::logLevel() const
{
    const int level = std::clamp(static_cast<int>(LogLevel::Info) + verbosity, static_cast<int>(LogLevel::Error),
                                 static_cast<int>(LogLevel::Debug));
    return static_cast<LogLevel>(level);
}

} // namespace engine
