#pragma once
// Drives a running application from a text script: one command per line,
// blank lines and lines starting with '#' ignored, coordinates in design
// points with the origin at the bottom left. Tests, bots and designers use
// it, so the built-in commands keep their meaning; new ones are registered by
// name (a name may be two words, "dump tree", which then wins over a
// one-word command "dump").
#include "engine/base/Geometry.h"

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// What commands act on. The headless host implements it; tests may too.
class ScriptContext {
public:
    virtual ~ScriptContext() = default;
    virtual void runFrames(int count) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // Dumps go here (standard output in the host).
    virtual std::ostream& output() = 0;
    // True once the application asked to end; the script then stops.
    virtual bool hasEnded() const = 0;
};

class ScriptDriver {
public:
    // Returns the empty text on success, else what was wrong with the
    // arguments; the driver prefixes "script:LINE: ".
    using Handler = std::function<std::string(const std::vector<std::string>& args, ScriptContext& context)>;

    static constexpr int kExitOk = 0;
    static constexpr int kExitScriptError = 2;

    // Starts with the built-in commands.
    ScriptDriver();

    // Replaces a command of the same name.
    void registerCommand(const std::string& name, Handler handler);
    bool hasCommand(const std::string& name) const;
    std::vector<std::string> commandNames() const;

    // Runs every line; kExitOk at the end of the script (or once the
    // application ended), kExitScriptError at the first bad line, after
    // writing "script:LINE: message" to `errors`.
    int run(std::istream& script, ScriptContext& context, std::ostream& errors);

    // Argument helpers for handlers: strict parses of a whole word.
    static bool parseInt(const std::string& word, int& out);
    static bool parseFloat(const std::string& word, float& out);

private:
    std::map<std::string, Handler> _commands;
};

} // namespace engine
