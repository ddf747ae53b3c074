/*
 * Reads a text script line by line, finds each line's command in a map and calls its handler with
 * the remaining words. Handlers for touches and the back key go straight to the dispatchers of the
 * shared Director, while frames, background changes and output go through the ScriptContext. Time
 * advances only where a handler asks for frames, so a script decides exactly what happens between
 * two inputs. Errors travel as text: an empty string means success, and the first non-empty one
 * ends the run with its line number.
 */
#include "engine/host/ScriptDriver.h"

#include "engine/core/Director.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/host/TreeDump.h"
#include "engine/nodes/Scene.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Gives the usage text as the error when the count lies outside min to max, both inclusive, and an
// empty string otherwise. Handlers call it first, so they can index args afterwards.
std::string expectArgCount(const std::vector<std::string>& args, std::size_t min, std::size_t max,
                           const char* usage)
{
    if (args.size() < min || args.size() > max) return std::string("usage: ") + usage;
    return {};
}

// "X Y [ID]" for the touch commands.
std::string parseTouchArgs(const std::vector<std::string>& args, const char* usage, Vec2& point, int& id)
{
    std::string error = expectArgCount(args, 2, 3, usage);
    if (!error.empty()) return error;
    if (!ScriptDriver::parseFloat(args[0], point.x)) return "bad X coordinate '" + args[0] + "'";
    if (!ScriptDriver::parseFloat(args[1], point.y)) return "bad Y coordinate '" + args[1] + "'";
    id = 0;
    // Without a third word the id stays 0, the same id that tap uses; a negative id is refused.
    if (args.size() == 3 && (!ScriptDriver::parseInt(args[2], id) || id < 0)) {
        return "bad touch id '" + args[2] + "'";
    }
    return {};
}

using TouchEntry = void (TouchDispatcher::*)(int, const Vec2&);

// Builds the handler for one touch phase from a member function pointer, so the four commands
// share their parsing. The usage pointer is captured without copying the text, so it must outlive
// the handler, as a string literal does.
ScriptDriver::Handler touchCommand(TouchEntry entry, const char* usage)
{
    return [entry, usage](const std::vector<std::string>& args, ScriptContext&) -> std::string {
        Vec2 point;
        int id = 0;
        std::string error = parseTouchArgs(args, usage, point, id);
        if (!error.empty()) return error;
        (Director::shared().getTouchDispatcher().*entry)(id, point);
        return {};
    };
}

} // namespace

bool ScriptDriver::parseInt(const std::string& word, int& out)
{
    if (word.empty()) return false;
    // strtol sets errno on overflow but does not reset it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    // The end check refuses trailing text such as "12px". The range check matters where long is
    // wider than int: 2147483648 fits a 64-bit long but is refused here. On failure out keeps its
    // old value.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

bool ScriptDriver::parseFloat(const std::string& word, float& out)
{
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float value = std::strtof(word.c_str(), &end);
    // strtof accepts the words "nan" and "inf", so isfinite is needed to keep them out of
    // coordinates; "1e50" is refused as out of range.
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

ScriptDriver::ScriptDriver()
{
    registerCommand("frames", [](const std::vector<std::string>& args, ScriptContext& context) -> std::string {
        std::string error = expectArgCount(args, 1, 1, "frames N");
        if (!error.empty()) return error;
        int count = 0;
        if (!parseInt(args[0], count) || count < 0) return "bad frame count '" + args[0] + "'";
        context.runFrames(count);
        return {};
    });
    registerCommand("down", touchCommand(&TouchDispatcher::touchesBegan, "down X Y [ID]"));
    registerCommand("move", touchCommand(&TouchDispatcher::touchesMoved, "move X Y [ID]"));
    registerCommand("up", touchCommand(&TouchDispatcher::touchesEnded, "up X Y [ID]"));
    registerCommand("cancel", touchCommand(&TouchDispatcher::touchesCancelled, "cancel X Y [ID]"));
    registerCommand("tap", [](const std::vector<std::string>& args, ScriptContext& context) -> std::string {
        std::string error = expectArgCount(args, 2, 2, "tap X Y");
        if (!error.empty()) return error;
        Vec2 point;
        if (!parseFloat(args[0], point.x)) return "bad X coordinate '" + args[0] + "'";
        if (!parseFloat(args[1], point.y)) return "bad Y coordinate '" + args[1] + "'";
        TouchDispatcher& touches = Director::shared().getTouchDispatcher();
        // Equals down, frames 1, up, frames 1 with touch id 0: the application gets one frame with
        // the finger down and one to react to its release. Both coordinates are parsed before
        // this, so a bad one leaves no touch begun.
        touches.touchesBegan(0, point);
        context.runFrames(1);
        touches.touchesEnded(0, point);
        context.runFrames(1);
        return {};
    });
    registerCommand("key back", [](const std::vector<std::string>& args, ScriptContext&) -> std::string {
        std::string error = expectArgCount(args, 0, 0, "key back");
        if (!error.empty()) return error;
        Director::shared().getKeyDispatcher().dispatchBack();
        return {};
    });
    registerCommand("background", [](const std::vector<std::string>& args, ScriptContext& context) -> std::string {
        std::string error = expectArgCount(args, 0, 0, "background");
        if (!error.empty()) return error;
        context.enterBackground();
        return {};
    });
    registerCommand("foreground", [](const std::vector<std::string>& args, ScriptContext& context) -> std::string {
        std::string error = expectArgCount(args, 0, 0, "foreground");
        if (!error.empty()) return error;
        context.enterForeground();
        return {};
    });
    registerCommand("dump tree", [](const std::vector<std::string>& args, ScriptContext& context) -> std::string {
        std::string error = expectArgCount(args, 0, 0, "dump tree");
        if (!error.empty()) return error;
        context.output() << dumpTreeLine(Director::shared().getRunningScene()) << '\n';
        // Flushed at once, so a program reading the output through a pipe gets the dump while the
        // script is still running.
        context.output().flush();
        return {};
    });
}

// Names without words and empty handlers are ignored without an error. Since run joins at most two
// words for its lookup, a name must have one or two to be reached from a script.
void ScriptDriver::registerCommand(const std::string& name, Handler handler)
{
    // Names are kept in the same single-space form the lines are split into.
    std::string key;
    for (const std::string& word : splitWords(name)) key += (key.empty() ? "" : " ") + word;
    if (key.empty() || !handler) return;
    _commands[key] = std::move(handler);
}

bool ScriptDriver::hasCommand(const std::string& name) const
{
    // The name is looked up as given, so it must already have single spaces between its words.
    return _commands.count(name) != 0;
}

std::vector<std::string> ScriptDriver::commandNames() const
{
    std::vector<std::string> names;
    // The map is sorted by key, so the names come out in alphabetical order, not in order of
    // registration.
    for (const auto& entry : _commands) names.push_back(entry.first);
    return names;
}

int ScriptDriver::run(std::istream& script, ScriptContext& context, std::ostream& errors)
{
    std::string line;
    int lineNumber = 0;
    // The end is tested before reading, so once a command has ended the application no further
    // line is taken from the stream.
    while (!context.hasEnded() && std::getline(script, line)) {
        // Blank and comment lines are counted too, which keeps reported numbers in step with a
        // text editor.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> words = splitWords(line);
        if (words.empty() || words[0][0] == '#') continue;

        // A two-word command wins over a one-word one.
        auto command = _commands.end();
        std::size_t nameWords = 0;
        // For "tap 10 20" the lookup of "tap 10" fails, "tap" is found with nameWords 1, and the
        // arguments are 10 and 20. For "dump tree" the first lookup succeeds and no arguments
        // remain.
        if (words.size() >= 2) {
            command = _commands.find(words[0] + " " + words[1]);
            nameWords = 2;
        }
        if (command == _commands.end()) {
            command = _commands.find(words[0]);
            nameWords = 1;
        }
        if (command == _commands.end()) {
            // "key foo": name both words when the first starts a two-word command.
            std::string shown = words[0];
            // lower_bound gives the first key not below "key ", here "key back"; if that key
            // starts with the prefix, the word does open a two-word command. An unknown "jump 5"
            // is reported as just "jump".
            auto prefixed = _commands.lower_bound(words[0] + " ");
            if (words.size() >= 2 && prefixed != _commands.end() && prefixed->first.rfind(words[0] + " ", 0) == 0) {
                shown += " " + words[1];
            }
            errors << "script:" << lineNumber << ": unknown command '" << shown << "'" << std::endl;
            return kExitScriptError;
        }
        std::vector<std::string> args(words.begin() + static_cast<long>(nameWords), words.end());
        std::string error = command->second(args, context);
        // Stops here without undoing anything: the effects of earlier lines stay.
        if (!error.empty()) {
            errors << "script:" << lineNumber << ": " << command->first << ": " << error << std::endl;
            return kExitScriptError;
        }
    }
    return kExitOk;
}

} // namespace engine
