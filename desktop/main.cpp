// The `ravelhold` executable: the game in a desktop window, or with
// --headless (or --script) the headless host with fixed frames and no
// devices.
#include "app/AppDelegate.h"
#include "automation/BattleScriptCommands.h"
#include "automation/Bot.h"
#include "automation/GameScriptCommands.h"
#include "app/JavaBridgeStandIn.h"
#include "automation/SessionRecorder.h"
#include "data/GameTool.h"
#include "desktop/DesktopHost.h"
#include "desktop/KeyboardControls.h"
#include "desktop/SdlLogSink.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/HostOptions.h"
#include "engine/host/ResourceLocator.h"
#include "engine/host/ScriptDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HeapPolicy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The one place that decides what runs.
std::unique_ptr<engine::Application> createApplication()
{
    return std::make_unique<AppDelegate>();
}

// The options the game adds to the host's.
struct GameOptions {
    std::string screenshotPath;  // written after the run
    std::string recordPath;      // the session as a replayable script
    bool bot = false;            // the bot plays the battles
    std::string renderer = "sdl";  // the window's: "sdl" or "gles2"
};

// Each row points into `game`, at a string for an option with a value or at a bool for a plain
// flag, with the other pointer null. `game` must therefore outlive the table, and the parsed
// values appear in it directly.
std::vector<engine::ExtraOption> gameOptionTable(GameOptions& game)
{
    return {
        {"screenshot", "FILE", "write the last frame as an 800x480 PNG (headless runs)", &game.screenshotPath, nullptr},
        {"record", "FILE", "write every input of the session as a replayable script", &game.recordPath, nullptr},
        {"bot", "",
         "a bot plays the battles and prints a JSON line as each ends;\n"
         "without a script it plays one battle (story stage 101) and quits",
         nullptr, &game.bot},
        {"renderer", "NAME", "the window draws with sdl (the default) or gles2 (OpenGL ES 2)", &game.renderer, nullptr},
    };
}

// When recording, the script runs through a second driver that wraps the plain commands; both are
// locals here, so they last for the whole run. A script that cannot be opened gives the script
// error code.
int runScriptFile(engine::HeadlessHost& host, const std::string& path, bool recording)
{
    engine::ScriptDriver commands;
    GameScriptCommands::registerAll(commands);
    BattleScriptCommands::registerAll(commands);
    Bot::registerCommand(commands);
    engine::ScriptDriver recordingDriver;
    if (recording) GameScriptCommands::wrapForRecording(recordingDriver, commands);
    engine::ScriptDriver& driver = recording ? recordingDriver : commands;
    if (path == "-") return host.runScript(std::cin, driver, std::cerr);
    std::ifstream script(path);
    if (!script) {
        engine::logError("cannot open the script %s", path.c_str());
        return engine::ScriptDriver::kExitScriptError;
    }
    return host.runScript(script, driver, std::cerr);
}

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Empty when `path` names a regular file this process can read; else why not.
std::string unreadableScript(const std::string& path)
{
    // stat follows links, so a link to a regular file is accepted. errno is read right after the
    // failing call, before anything else can change it.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    return {};
}

bool hasDisplay()
{
    // A variable that is set but empty counts as not set.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Where the content pack is: --resources, else the build or installed
// layout around the executable, else the XDG data folders. Empty (logged)
// when nothing is found.
std::string resourcesDirectory(const std::string& given)
{
    // A folder named by the user is used or refused, never replaced by a search, so a mistyped
    // path shows up as an error instead of starting with other content.
    if (!given.empty()) {
        if (isDirectory(given)) return given;
        engine::logError("resource folder %s does not exist", given.c_str());
        return {};
    }
    const std::string exeDir = engine::executableDirectory();
    const char* xdgDataDirs = std::getenv("XDG_DATA_DIRS");
    std::string found = engine::findResourceFolder(exeDir, xdgDataDirs, "playerList.plist");
    if (found.empty()) {
        std::string tried;
        for (const std::string& folder : engine::resourceFolderCandidates(exeDir, xdgDataDirs)) {
            tried += (tried.empty() ? "" : ", ") + folder;
        }
        engine::logError("no resource folder found (tried %s); name one with --resources DIR", tried.c_str());
    }
    return found;
}

} // namespace

// Settles everything that can fail cheaply (options, display, script, resources) before the
// application is created, then runs one of the two hosts. Returns 2 for bad options, an unreadable
// script or a recording that cannot start, and 1 for no display, no resources or a failed launch;
// otherwise the host's or script's status, raised from 0 to 1 if the recording or screenshot could
// not be written.
int main(int argc, char** argv)
{
    engine::setLogProgramName("ravelhold");
    engine::keepFreedHeapUntilTrimmed();
    engine::HostOptions options;
    GameOptions game;
    const std::vector<engine::ExtraOption> gameTable = gameOptionTable(game);
    std::string error;
    if (!engine::HostOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error, gameTable)) {
        std::cerr << "ravelhold: " << error << "\nTry 'ravelhold --help' for the options.\n";
        return 2;
    }
    if (options.help) {
        std::cout << engine::HostOptions::usage(engine::FileUtils::defaultWritableFolder(), gameTable);
        return 0;
    }
    if (options.version) {
        std::cout << "ravelhold " << RAVEL_VERSION << "\n";
        return 0;
    }
    engine::setLogLevel(options.logLevel());
    if (game.renderer != "sdl" && game.renderer != "gles2") {
        std::cerr << "ravelhold: --renderer must be sdl or gles2, not '" << game.renderer << "'\n";
        return 2;
    }

    // Naming a script is enough to run headless, so such a run needs no display.
    const bool headless = options.headless || !options.scriptPath.empty();
    if (!headless && !hasDisplay()) {
        std::cerr << "ravelhold: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set);\n"
                     "run with --headless to play without one\n";
        return 1;
    }
    // Checked here so that a bad path is reported before the game is launched; runScriptFile opens
    // the file only after that. "-" is standard input and has no file to check.
    if (!options.scriptPath.empty() && options.scriptPath != "-") {
        const std::string why = unreadableScript(options.scriptPath);
        if (!why.empty()) {
            std::cerr << "ravelhold: cannot read the script " << options.scriptPath << ": " << why << "\n";
            return 2;
        }
    }
    // A separate flag tells whether a seed was given, so that any number, 0 included, can be asked
    // for. Otherwise the clock in whole seconds is used, and two runs started within the same
    // second get the same seed.
    GameTool::seedRandomGenerator(options.seedGiven ? options.seed : static_cast<long>(std::time(nullptr)));

    const std::string resources = resourcesDirectory(options.resourcesDir);
    if (resources.empty()) return 1;
    engine::FileUtils::shared().setResourceRoot(resources);
    if (!options.writableDir.empty()) engine::FileUtils::shared().setWritablePath(options.writableDir);
    engine::logDebug("content from %s, saves in %s", resources.c_str(),
                     options.writableDir.empty() ? engine::FileUtils::defaultWritableFolder().c_str()
                                                 : options.writableDir.c_str());

    std::unique_ptr<engine::Application> application = createApplication();
    const bool recording = !game.recordPath.empty();
    // Started before either host, so the recorder is already running when the first input arrives.
    if (recording && !SessionRecorder::start(game.recordPath)) return 2;

    if (!headless) {
        // The exit dialog becomes the desktop's confirmation box, whose
        // confirm takes the same exit path as the platform's callback.
        engine::JavaBridge::install(std::make_unique<JavaBridgeStandIn>(
            [](const std::string& title, const std::string& question) {
                // The hook is fetched when the dialog is asked for, not when the bridge is
                // installed, so whichever one is set by then gets the call.
                desktopExitConfirmationHook()(title, question);
            }));
        if (!game.screenshotPath.empty()) engine::logWarning("--screenshot is written by headless runs only");
        // The window's log goes where the platform keeps logs.
        engine::setLogSink(sdlLogSink());
        DesktopOptions desktop;
        // Only lent to the host: `application` keeps ownership and lives until main returns, after
        // the host has finished.
        desktop.application = application.get();
        desktop.frames = options.frames;
        desktop.gles2 = game.renderer == "gles2";
        desktop.exitCallback = [] { AppDelegate::exitApplication(); };
        desktop.eventFilter = [](const SDL_Event& event) { return KeyboardControls::handleEvent(event); };
        int status = runDesktopHost(desktop);
        // stop() comes first in the condition so that it runs whatever the status; its failure
        // shows as 1 but does not hide an earlier error code.
        if (!SessionRecorder::stop() && status == 0) status = 1;
        // The host has ended, so later lines go to standard error again rather than through SDL.
        engine::setLogSink(engine::stderrLogSink());
        engine::JavaBridge::install(nullptr);
        return status;
    }

    // Headless, the exit dialog stays open until a script confirms it.
    engine::JavaBridge::install(std::make_unique<JavaBridgeStandIn>());
    engine::HeadlessHost host(*application, std::cout);
    if (!host.launch()) {
        std::cerr << "ravelhold: the game could not start; the log above names what is missing\n";
        // The result is not looked at, since the run already fails with 1.
        SessionRecorder::stop();
        host.shutdown();
        return 1;
    }

    if (game.bot) {
        Bot::shared().setEnabled(true);
        // With a script, the script decides when battles start and when the run ends, and the bot
        // only plays them; without one the bot does both.
        Bot::shared().setStartBattle(options.scriptPath.empty());
        Bot::shared().setEndAfterBattle(options.scriptPath.empty());
    }
    int status = 0;
    // A frame count and a script combine: with 100 frames and a script, the 100 frames run first
    // and the script follows. A count of 0 without a script runs nothing, and only a negative
    // count without a script plays until the end.
    if (options.frames >= 0) host.runFrames(static_cast<int>(options.frames));
    if (!options.scriptPath.empty()) {
        status = runScriptFile(host, options.scriptPath, recording);
    } else if (options.frames < 0) {
        host.runUntilEnd(-1);
    }
    // Taken before the shutdown, while the game still has its last frame. It is tried even after a
    // failed script, whose code is then kept.
    if (!game.screenshotPath.empty() && !GameScriptCommands::writeScreenshot(game.screenshotPath) && status == 0) {
        status = 1;
    }
    if (!SessionRecorder::stop() && status == 0) status = 1;
    host.shutdown();
    engine::JavaBridge::install(nullptr);
    std::cout.flush();
    return status;
}
