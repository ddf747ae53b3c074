#pragma once
// The application object: what the platform calls at launch, on going to
// the background and on coming back, and the exit path a confirmed exit
// takes.
#include "engine/core/Application.h"

#include <string>

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    // Writes what failed to save earlier, one last time.
    ~AppDelegate() override;

    // Checks that the content the first screen needs is there, then sets up
    // the director, runs the welcome screen and starts analytics.
    bool applicationDidFinishLaunching() override;
    // Stops the animation and pauses all audio, whatever the settings say.
    void applicationDidEnterBackground() override;
    // Starts the animation; music and effects resume unless switched off.
    void applicationWillEnterForeground() override;

    // Tells analytics the application ends, then ends the director. Safe
    // from any thread.
    static void exitApplication();

    // The analytics key the build was configured with.
    static std::string analyticsApplicationKey();

    // The content files a run cannot start without. A missing or unreadable
    // one is logged by name.
    static bool checkStartupContent(std::string& firstProblem);

    // Called by the host with the application's lifecycle events as they
    // happen, so a recorder can write them down. Empty: none.
    using LifecycleListener = void (*)(const char* event);
    static void setLifecycleListener(LifecycleListener listener);
};
