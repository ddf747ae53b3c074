#pragma once
// The desktop game: an SDL2 window showing the 800 × 480 design stretched to
// fill it, stepped at a fixed 60 Hz, with the mouse and touch screens as
// fingers, Escape / Backspace as the back key, F11 / Alt+Enter toggling
// fullscreen, the game's icon, and the window's focus and minimising as the
// application's background and foreground.
#include <functional>
#include <string>

namespace engine {
class Application;
}

union SDL_Event;

struct DesktopOptions {
    // Launched, stepped and sent to the background by the host; not owned.
    engine::Application* application = nullptr;
    // Empty: the file system's current setting is kept.
    std::string resourcesDir;
    std::string writableDir;

    std::string windowTitle = "Ravelhold";
    // The window opens as the player left it (size and fullscreen, kept in
    // the user defaults); false: at the size below, and nothing is stored.
    bool rememberWindow = true;
    int windowWidth = 800;  // initial size in screen coordinates; resizable
    int windowHeight = 480;
    // Draw through an OpenGL ES 2 context (the renderer the phone uses)
    // instead of SDL's own renderer.
    bool gles2 = false;
    // Stop after this many frames (smoke runs); -1: until the application ends.
    long frames = -1;

    // What a confirmed exit and closing the window do: the same path as the
    // platform's exit callback (tell analytics, end the director). Empty:
    // just end the director.
    std::function<void()> exitCallback;

    // Sees every event first; returning true means it was used (battle keys
    // and gamepads driving the on-screen controls) and the host skips it.
    std::function<bool(const SDL_Event&)> eventFilter;
};

// Runs until the director has ended. Returns 0 after a normal end, 1 when the
// window cannot be opened or the application cannot launch (after telling
// the player in a message box where there is a screen to show it on).
int runDesktopHost(const DesktopOptions& options);

// Stands in for the platform's exit dialog: the game's Java-bridge stand-in
// calls it with the title and question it would pass to Java. The running
// host shows a confirmation box after the current event is handled;
// confirming runs DesktopOptions::exitCallback. Without a running desktop
// host the request is logged and dropped.
using ExitConfirmationHook = std::function<void(std::string title, std::string question)>;
ExitConfirmationHook desktopExitConfirmationHook();
