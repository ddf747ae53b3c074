// The `ravelhold` executable: the game in a desktop window, or with
// --headless (or --script, or no display to open a window on) the headless
// host with fixed frames and no devices.
#include "app/AppDelegate.h"
#include "automation/BattleScriptCommands.h"
#include "automation/Bot.h"
#include "automation/GameScriptCommands.h"
#include "app/JavaBridgeStandIn.h"
#include "automation/SessionRecorder.h"
#include "data/GameTool.h"
#include "desktop/DesktopHost.h"
#include "desktop/KeyboardControls.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/HostOptions.h"
#include "engine/host/ScriptDriver.h"
#include "engine/platform/FileUtils.h"

#include <cstdlib>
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

// The options the game adds to the host's: taken out before the host reads
// the rest.
struct GameOptions {
    std::string screenshotPath;  // written after the run
    std::string recordPath;      // the session as a replayable script
    bool bot = false;            // the bot plays the battles
};

const char* gameUsage()
{
    return "  --screenshot FILE write the last frame as an 800x480 PNG (headless runs)\n"
           "  --record FILE     write every input of the session as a replayable script\n"
           "  --bot             a bot plays the battles and prints a JSON line as each ends;\n"
           "                    without a script it plays one battle (story stage 101) and quits\n";
}

bool takeGameOptions(std::vector<std::string>& args, GameOptions& out, std::string& error)
{
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--bot") {
            out.bot = true;
            continue;
        }
        std::string* into = nullptr;
        if (args[i] == "--screenshot") into = &out.screenshotPath;
        if (args[i] == "--record") into = &out.recordPath;
        if (!into) {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = args[i] + " needs a value";
            return false;
        }
        *into = args[++i];
    }
    args = std::move(rest);
    return true;
}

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
        engine::logError("ravelhold: cannot open script %s", path.c_str());
        return engine::ScriptDriver::kExitScriptError;
    }
    return host.runScript(script, driver, std::cerr);
}

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string executableDirectory()
{
    std::vector<char> buffer(4096);
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return {};
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool hasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::string defaultResourcesDirectory()
{
    std::string nextToExecutable = executableDirectory() + "/Resources";
    if (isDirectory(nextToExecutable)) return nextToExecutable;
    return RAVEL_RESOURCES_DIR;
}

} // namespace

int main(int argc, char** argv)
{
    engine::HostOptions options;
    GameOptions game;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!takeGameOptions(args, game, error) || !engine::HostOptions::parse(args, options, error)) {
        std::cerr << "ravelhold: " << error << "\n" << engine::HostOptions::usage() << gameUsage();
        return 2;
    }
    if (options.help) {
        std::cout << engine::HostOptions::usage() << gameUsage();
        return 0;
    }
    GameTool::seedRandomGenerator(options.seedGiven ? options.seed : static_cast<long>(std::time(nullptr)));

    std::string resources = options.resourcesDir.empty() ? defaultResourcesDirectory() : options.resourcesDir;
    if (!isDirectory(resources)) {
        engine::logError("ravelhold: resource folder %s does not exist", resources.c_str());
    }
    engine::FileUtils::shared().setResourceRoot(resources);
    if (!options.writableDir.empty()) engine::FileUtils::shared().setWritablePath(options.writableDir);

    std::unique_ptr<engine::Application> application = createApplication();
    const bool recording = !game.recordPath.empty();
    if (recording && !SessionRecorder::start(game.recordPath)) return 2;

    if (!options.headless) {
        if (!options.scriptPath.empty()) {
            engine::log("ravelhold: scripts run headless");
        } else if (!hasDisplay()) {
            engine::log("ravelhold: no display to open a window on; running headless");
        } else {
            // The exit dialog becomes the desktop's confirmation box, whose
            // confirm takes the same exit path as the platform's callback.
            engine::JavaBridge::install(std::make_unique<JavaBridgeStandIn>(
                [](const std::string& title, const std::string& question) {
                    desktopExitConfirmationHook()(title, question);
                }));
            if (!game.screenshotPath.empty()) engine::log("ravelhold: --screenshot is written by headless runs only");
            DesktopOptions desktop;
            desktop.application = application.get();
            desktop.frames = options.frames;
            desktop.exitCallback = [] { AppDelegate::exitApplication(); };
            desktop.eventFilter = [](const SDL_Event& event) { return KeyboardControls::handleEvent(event); };
            const int status = runDesktopHost(desktop);
            SessionRecorder::stop();
            engine::JavaBridge::install(nullptr);
            return status;
        }
    }

    // Headless, the exit dialog stays open until a script confirms it.
    engine::JavaBridge::install(std::make_unique<JavaBridgeStandIn>());
    engine::HeadlessHost host(*application, std::cout);
    if (!host.launch()) {
        std::cerr << "ravelhold: the game could not start; the log above names what is missing\n";
        SessionRecorder::stop();
        host.shutdown();
        return 1;
    }

    if (game.bot) {
        Bot::shared().setEnabled(true);
        Bot::shared().setStartBattle(options.scriptPath.empty());
        Bot::shared().setEndAfterBattle(options.scriptPath.empty());
    }
    int status = 0;
    if (options.frames >= 0) host.runFrames(static_cast<int>(options.frames));
    if (!options.scriptPath.empty()) {
        status = runScriptFile(host, options.scriptPath, recording);
    } else if (options.frames < 0) {
        host.runUntilEnd(-1);
    }
    if (!game.screenshotPath.empty() && !GameScriptCommands::writeScreenshot(game.screenshotPath) && status == 0) {
        status = 1;
    }
    SessionRecorder::stop();
    host.shutdown();
    engine::JavaBridge::install(nullptr);
    std::cout.flush();
    return status;
}
