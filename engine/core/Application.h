#pragma once
// The application's lifecycle callbacks. The game implements them; a host
// calls them when the platform launches the app, sends it to the background
// and brings it back.
namespace engine {

class Application {
public:
    virtual ~Application() = default;
    // Launch is over: set up the director and run the first scene. False
    // means the application cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    // Typically stops the director's animation and pauses audio.
    virtual void applicationDidEnterBackground() = 0;
    // Typically starts the director's animation again and resumes audio.
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine
