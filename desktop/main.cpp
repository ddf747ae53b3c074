// The `ravelhold` executable: the game in a desktop window, or with
// --headless (or --script, or no display to open a window on) the headless
// host with fixed frames and no devices.
#include "desktop/DesktopHost.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/host/DemoApplication.h"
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

// The one place that decides what runs: the game replaces the demo here.
std::unique_ptr<engine::Application> createApplication()
{
    return std::make_unique<engine::DemoApplication>();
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
    std::string error;
    if (!engine::HostOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "ravelhold: " << error << "\n" << engine::HostOptions::usage();
        return 2;
    }
    if (options.help) {
        std::cout << engine::HostOptions::usage();
        return 0;
    }
    ::srand48(options.seedGiven ? options.seed : static_cast<long>(std::time(nullptr)));

    std::string resources = options.resourcesDir.empty() ? defaultResourcesDirectory() : options.resourcesDir;
    if (!isDirectory(resources)) {
        engine::logError("ravelhold: resource folder %s does not exist", resources.c_str());
    }
    engine::FileUtils::shared().setResourceRoot(resources);
    if (!options.writableDir.empty()) engine::FileUtils::shared().setWritablePath(options.writableDir);

    std::unique_ptr<engine::Application> application = createApplication();
    if (!options.headless) {
        if (!options.scriptPath.empty()) {
            engine::log("ravelhold: scripts run headless");
        } else if (!hasDisplay()) {
            engine::log("ravelhold: no display to open a window on; running headless");
        } else {
            DesktopOptions desktop;
            desktop.application = application.get();
            desktop.frames = options.frames;
            return runDesktopHost(desktop);
        }
    }

    engine::HeadlessHost host(*application, std::cout);
    if (!host.launch()) {
        host.shutdown();
        return 1;
    }

    int status = 0;
    if (options.frames >= 0) host.runFrames(static_cast<int>(options.frames));
    if (!options.scriptPath.empty()) {
        engine::ScriptDriver driver;
        if (options.scriptPath == "-") {
            status = host.runScript(std::cin, driver, std::cerr);
        } else {
            std::ifstream script(options.scriptPath);
            if (!script) {
                engine::logError("ravelhold: cannot open script %s", options.scriptPath.c_str());
                status = 2;
            } else {
                status = host.runScript(script, driver, std::cerr);
            }
        }
    } else if (options.frames < 0) {
        host.runUntilEnd(-1);
    }
    host.shutdown();
    std::cout.flush();
    return status;
}
