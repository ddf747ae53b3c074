#include "desktop/DesktopHost.h"

#include "desktop/WindowSettings.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/formats/UserDefaults.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/TextInput.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Catching up after a stall runs at most this many ticks; the rest of the
// lost time is dropped rather than fed in, so a slow frame cannot snowball.
constexpr int kMaxTicksPerIteration = 4;
// Frame times this close to one tick count as exactly one tick, so vsync
// jitter does not alternate between zero and two ticks per displayed frame.
constexpr double kTickSnapSeconds = 0.0005;
constexpr int kMouseTouchId = 0;
constexpr std::size_t kLaunchErrorsShown = 8;

class DesktopHost;
DesktopHost* g_runningHost = nullptr;

class DesktopHost {
public:
    explicit DesktopHost(const DesktopOptions& options) : _options(options) {}
    ~DesktopHost() { shutDown(); }
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    int run();
    void requestExitConfirmation(std::string title, std::string question)
    {
        _pendingConfirmation = std::make_unique<std::pair<std::string, std::string>>(std::move(title),
                                                                                     std::move(question));
    }

private:
    bool openWindow();
    bool openGlesContext();
    engine::Renderer* activeRenderer() const;
    void presentFrame();
    bool drawableSize(int& w, int& h) const;
    bool launch();
    void loop();
    void shutDown();

    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void handleFinger(const SDL_TouchFingerEvent& event);
    void forwardTextInput(const char* utf8);

    void setWindowIcon();
    void toggleFullscreen();
    void rememberWindowSize();
    void saveWindowSettings();

    void enterBackground();
    void enterForeground();
    void cancelAllTouches();
    void updateFrameSize();
    engine::Vec2 windowToPixels(int x, int y) const;
    int touchIdForFinger(SDL_TouchID device, SDL_FingerID finger, bool create);

    void showExitConfirmation(const std::string& title, const std::string& question);
    void dropFocusEventsFromOurOwnDialog();
    void exitThroughCallback();
    void showError(const std::string& title, const std::string& message) const;

    const DesktopOptions& _options;
    engine::Director& _director = engine::Director::shared();
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<engine::SdlRenderer> _renderer;
    SDL_GLContext _glContext = nullptr;
    std::unique_ptr<engine::GlesRenderer> _gles;
    bool _sdlStarted = false;

    bool _inBackground = false;
    bool _mouseDown = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> _fingers;
    // Window coordinates to framebuffer pixels (they differ on high-DPI screens).
    float _pixelsPerPointX = 1;
    float _pixelsPerPointY = 1;
    std::unique_ptr<std::pair<std::string, std::string>> _pendingConfirmation;
    bool _restartClock = true;
    WindowSettings _windowSettings;
};

int DesktopHost::run()
{
    if (!_options.application) {
        engine::logError("desktop: no application to run");
        return 1;
    }
    g_runningHost = this;
    const bool started = openWindow() && launch();
    if (started) {
        loop();
    }
    g_runningHost = nullptr;
    return started ? 0 : 1;
}

bool DesktopHost::openWindow()
{
    // Touch screens are handled as fingers; the mouse events SDL would
    // synthesise from them would make every tap arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::logError("desktop: cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    _sdlStarted = true;

    if (_options.rememberWindow) {
        _windowSettings = WindowSettings::load(engine::UserDefaults::shared());
    } else {
        _windowSettings.width = std::max(1, _options.windowWidth);
        _windowSettings.height = std::max(1, _options.windowHeight);
    }
    if (_options.gles2) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (_options.gles2 ? SDL_WINDOW_OPENGL : 0);
    if (_windowSettings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    _window = SDL_CreateWindow(_options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               _windowSettings.width, _windowSettings.height, flags);
    if (!_window) {
        engine::logError("desktop: cannot open a window: %s", SDL_GetError());
        return false;
    }
    setWindowIcon();
    if (_options.gles2) {
        if (!openGlesContext()) {
            return false;
        }
    } else {
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!_sdlRenderer) {
            engine::log("desktop: no accelerated renderer (%s); drawing in software", SDL_GetError());
            _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!_sdlRenderer) {
            engine::logError("desktop: cannot create a renderer: %s", SDL_GetError());
            showError("Ravelhold", std::string("Cannot draw in the window: ") + SDL_GetError());
            return false;
        }
        _renderer = std::make_unique<engine::SdlRenderer>(_sdlRenderer);
    }
    // Opening the window and fitting it with a renderer may have hidden,
    // shown and refocused it; none of that is the player leaving the game.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    // The IME stays off until a text field asks for it; otherwise Backspace
    // and Escape could be taken by the input method.
    SDL_StopTextInput();
    engine::ui::TextInput::shared().setPlatformHandler([](bool open) {
        if (open) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    });
    return true;
}

bool DesktopHost::openGlesContext()
{
    _glContext = SDL_GL_CreateContext(_window);
    if (!_glContext) {
        engine::logError("desktop: no OpenGL ES 2 context: %s", SDL_GetError());
        showError("Ravelhold", std::string("Cannot draw with OpenGL ES 2: ") + SDL_GetError());
        return false;
    }
    if (SDL_GL_SetSwapInterval(1) != 0) {
        engine::log("desktop: no vsync (%s)", SDL_GetError());
    }
    _gles = std::make_unique<engine::GlesRenderer>();
    return true;
}

engine::Renderer* DesktopHost::activeRenderer() const
{
    if (_gles) {
        return _gles.get();
    }
    return _renderer.get();
}

void DesktopHost::presentFrame()
{
    if (_gles) {
        SDL_GL_SwapWindow(_window);
    } else if (_renderer) {
        _renderer->present();
    }
}

bool DesktopHost::drawableSize(int& w, int& h) const
{
    if (_gles) {
        SDL_GL_GetDrawableSize(_window, &w, &h);
        return true;
    }
    return SDL_GetRendererOutputSize(_sdlRenderer, &w, &h) == 0;
}

bool DesktopHost::launch()
{
    if (!_options.resourcesDir.empty()) {
        engine::FileUtils::shared().setResourceRoot(_options.resourcesDir);
    }
    if (!_options.writableDir.empty()) {
        engine::FileUtils::shared().setWritablePath(_options.writableDir);
    }
    // Without a sound device the backend says so once and stays silent.
    engine::AudioEngine::shared().setBackend(std::make_unique<engine::SdlMixerAudioBackend>());

    _director.setRenderer(activeRenderer());
    updateFrameSize();

    // Launch problems are logged by whoever meets them; keep the error lines
    // so a failed launch can tell the player what is missing instead of
    // showing a black window.
    std::vector<std::string> errors;
    engine::LogSink previous;
    previous = engine::setLogSink([&errors, &previous](const std::string& line) {
        if (line.compare(0, 7, "error: ") == 0) {
            errors.push_back(line.substr(7));
        }
        if (previous) {
            previous(line);
        }
    });
    const bool launched = _options.application->applicationDidFinishLaunching();
    engine::setLogSink(previous);

    if (!launched) {
        std::string message = "The game could not start.";
        const std::size_t first = errors.size() > kLaunchErrorsShown ? errors.size() - kLaunchErrorsShown : 0;
        for (std::size_t i = first; i < errors.size(); ++i) {
            message += "\n" + errors[i];
        }
        engine::logError("desktop: the application did not launch");
        showError("Ravelhold", message);
        return false;
    }
    return true;
}

void DesktopHost::loop()
{
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t last = SDL_GetPerformanceCounter();
    double accumulated = 0;
    long framesRun = 0;

    while (!_director.hasEnded()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            handleEvent(event);
        }
        if (_pendingConfirmation) {
            auto request = std::move(_pendingConfirmation);
            showExitConfirmation(request->first, request->second);
        }

        const double tick = std::max(1.0 / 240.0, std::min(0.25, _director.getAnimationInterval()));
        const std::uint64_t now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / frequency;
        last = now;
        if (_restartClock) {
            // Time spent in a modal box or before the first frame is not game time.
            elapsed = tick;
            _restartClock = false;
        }

        if (_director.isEndRequested()) {
            // Even minimised: the teardown happens inside a frame.
            _director.mainLoopStep(static_cast<float>(tick));
            continue;
        }
        if (!_director.isAnimating()) {
            accumulated = 0;
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }

        if (std::abs(elapsed - tick) < kTickSnapSeconds) {
            elapsed = tick;
        }
        accumulated = std::min(accumulated + elapsed, tick * kMaxTicksPerIteration);
        int ticks = 0;
        while (accumulated + 1e-9 >= tick) {
            accumulated -= tick;
            ++ticks;
        }
        if (ticks == 0) {
            const double wait = tick - accumulated;
            if (wait > 0.002) {
                SDL_Delay(static_cast<Uint32>(wait * 1000.0) - 1);
            }
            continue;
        }

        for (int i = 0; i < ticks && !_director.isEndRequested(); ++i) {
            // Only the last tick of a catch-up is worth drawing.
            const bool draw = i == ticks - 1;
            if (!draw) {
                _director.setRenderer(nullptr);
            }
            _director.mainLoopStep(static_cast<float>(tick));
            if (!draw) {
                _director.setRenderer(activeRenderer());
            }
            ++framesRun;
        }
        presentFrame();

        if (_options.frames >= 0 && framesRun >= _options.frames && !_director.isEndRequested()) {
            _director.end();
        }
    }
}

void DesktopHost::shutDown()
{
    if (_window) {
        saveWindowSettings();
    }
    engine::ui::TextInput::shared().setPlatformHandler(nullptr);
    if (_gles) {
        _director.setRenderer(nullptr);
        // Its textures and program go while their context is still current.
        _gles.reset();
    }
    if (_glContext) {
        SDL_GL_DeleteContext(_glContext);
        _glContext = nullptr;
    }
    if (_renderer) {
        _director.setRenderer(nullptr);
        // The textures outlive the renderer in the caches; this releases the
        // GPU side while the SDL renderer still exists.
        _renderer.reset();
    }
    if (_sdlRenderer) {
        SDL_DestroyRenderer(_sdlRenderer);
        _sdlRenderer = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_sdlStarted) {
        // The audio backend may hold the mixer open; let it go before SDL does.
        engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
        SDL_Quit();
        _sdlStarted = false;
    }
}

// ---- events ----------------------------------------------------------------

void DesktopHost::handleEvent(const SDL_Event& event)
{
    if (_options.eventFilter && event.type != SDL_QUIT && _options.eventFilter(event)) {
        return;
    }
    switch (event.type) {
    case SDL_QUIT:
        exitThroughCallback();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
        handleKey(event.key);
        break;
    case SDL_TEXTINPUT:
        forwardTextInput(event.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && !_mouseDown) {
            _mouseDown = true;
            _director.touchesBeganInPixels(kMouseTouchId, windowToPixels(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (_mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
            _director.touchesMovedInPixels(kMouseTouchId, windowToPixels(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && _mouseDown) {
            _mouseDown = false;
            _director.touchesEndedInPixels(kMouseTouchId, windowToPixels(event.button.x, event.button.y));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(event.tfinger);
        break;
    case SDL_RENDER_DEVICE_RESET:
        // The textures went with the device; upload them all again.
        if (_renderer) {
            _renderer->reloadAllTextures();
        }
        _director.recreateGraphicsContext();
        break;
    default:
        break;
    }
}

void DesktopHost::handleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        updateFrameSize();
        rememberWindowSize();
        break;
    // Not hidden/shown: SDL also sends those when it rebuilds the window for
    // a renderer, which is no reason to pause the game.
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!(SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED)) {
            enterForeground();
        }
        break;
    default:
        break;
    }
}

void DesktopHost::handleKey(const SDL_KeyboardEvent& event)
{
    const SDL_Keycode key = event.keysym.sym;
    if (isFullscreenToggle(key, event.keysym.mod, event.repeat != 0)) {
        toggleFullscreen();
        return;
    }
    engine::ui::TextInput& input = engine::ui::TextInput::shared();
    // While a text field is typing, Backspace edits it and Return finishes it.
    if (input.isOpen() && key == SDLK_BACKSPACE) {
        input.deleteBackward();
        return;
    }
    if (input.isOpen() && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        input.insertText("\n");
        return;
    }
    // A held key is one back press, not a stream of them.
    if (!event.repeat && (key == SDLK_ESCAPE || key == SDLK_AC_BACK || key == SDLK_BACKSPACE)) {
        _director.dispatchBackKey();
    }
}

void DesktopHost::handleFinger(const SDL_TouchFingerEvent& event)
{
    if (event.touchId == SDL_MOUSE_TOUCHID) {
        return;  // the mouse pretending to be a finger; the mouse itself is handled
    }
    int w = 0;
    int h = 0;
    drawableSize(w, h);
    // Finger positions are fractions of the window.
    const engine::Vec2 pixels(event.x * static_cast<float>(w), event.y * static_cast<float>(h));
    if (event.type == SDL_FINGERDOWN) {
        const int id = touchIdForFinger(event.touchId, event.fingerId, true);
        _director.touchesBeganInPixels(id, pixels);
        return;
    }
    const int id = touchIdForFinger(event.touchId, event.fingerId, false);
    if (id < 0) {
        return;  // went down before we were looking, or was cancelled
    }
    if (event.type == SDL_FINGERMOTION) {
        _director.touchesMovedInPixels(id, pixels);
    } else {
        _director.touchesEndedInPixels(id, pixels);
        _fingers.erase({event.touchId, event.fingerId});
    }
}

int DesktopHost::touchIdForFinger(SDL_TouchID device, SDL_FingerID finger, bool create)
{
    const auto key = std::make_pair(device, finger);
    auto found = _fingers.find(key);
    if (found != _fingers.end()) {
        return found->second;
    }
    if (!create) {
        return -1;
    }
    // The smallest free id above the mouse's, so ids stay small and a lifted
    // finger's id is reused as a phone would.
    int id = kMouseTouchId + 1;
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& entry : _fingers) {
            if (entry.second == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    _fingers[key] = id;
    return id;
}

void DesktopHost::forwardTextInput(const char* utf8)
{
    // Typed (or IME-composed) text goes to the focused text field, if any.
    engine::ui::TextInput::shared().insertText(utf8);
}

// ---- window ------------------------------------------------------------------

void DesktopHost::setWindowIcon()
{
    const std::string path = engine::FileUtils::shared().fullPathForFilename("icon.png");
    SDL_Surface* icon = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!icon) {
        engine::logWarning("desktop: no window icon (icon.png: %s)", path.empty() ? "not found" : IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(_window, icon);
    SDL_FreeSurface(icon);
}

void DesktopHost::toggleFullscreen()
{
    const bool fullscreen = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(_window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::logWarning("desktop: cannot switch fullscreen: %s", SDL_GetError());
        return;
    }
    _windowSettings.fullscreen = !fullscreen;
    saveWindowSettings();
}

void DesktopHost::rememberWindowSize()
{
    // The size to come back to: not the screen's while fullscreen, nor a
    // maximised window's.
    const Uint32 flags = SDL_GetWindowFlags(_window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) {
        return;
    }
    SDL_GetWindowSize(_window, &_windowSettings.width, &_windowSettings.height);
}

void DesktopHost::saveWindowSettings()
{
    if (!_options.rememberWindow) {
        return;
    }
    _windowSettings.fullscreen = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!_windowSettings.save(engine::UserDefaults::shared())) {
        engine::logWarning("desktop: the window's size and fullscreen state could not be saved");
    }
}

// ---- lifecycle ---------------------------------------------------------------

void DesktopHost::enterBackground()
{
    if (_inBackground) {
        return;
    }
    _inBackground = true;
    // A finger cannot stay down while the window is away.
    cancelAllTouches();
    _options.application->applicationDidEnterBackground();
}

void DesktopHost::enterForeground()
{
    if (!_inBackground) {
        return;
    }
    _inBackground = false;
    _options.application->applicationWillEnterForeground();
    _restartClock = true;
}

void DesktopHost::cancelAllTouches()
{
    _director.getTouchDispatcher().cancelAllTouches();
    _mouseDown = false;
    _fingers.clear();
}

void DesktopHost::updateFrameSize()
{
    int pixelW = 0;
    int pixelH = 0;
    int windowW = 0;
    int windowH = 0;
    if (!drawableSize(pixelW, pixelH) || pixelW <= 0 || pixelH <= 0) {
        return;  // minimised to nothing; keep the last size
    }
    SDL_GetWindowSize(_window, &windowW, &windowH);
    _pixelsPerPointX = windowW > 0 ? static_cast<float>(pixelW) / static_cast<float>(windowW) : 1.0f;
    _pixelsPerPointY = windowH > 0 ? static_cast<float>(pixelH) / static_cast<float>(windowH) : 1.0f;
    _director.setFrameSize(static_cast<float>(pixelW), static_cast<float>(pixelH));
}

engine::Vec2 DesktopHost::windowToPixels(int x, int y) const
{
    return {static_cast<float>(x) * _pixelsPerPointX, static_cast<float>(y) * _pixelsPerPointY};
}

// ---- exit ------------------------------------------------------------------

void DesktopHost::showExitConfirmation(const std::string& title, const std::string& question)
{
    // Button ids: 1 confirms, 0 cancels; Return confirms, Escape cancels.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "取消"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "确定"},
    };
    const SDL_MessageBoxData box = {
        SDL_MESSAGEBOX_INFORMATION, _window, title.c_str(), question.c_str(), SDL_arraysize(buttons), buttons, nullptr,
    };
    int chosen = -1;
    const int result = SDL_ShowMessageBox(&box, &chosen);
    dropFocusEventsFromOurOwnDialog();
    _restartClock = true;
    if (result != 0) {
        // As when the platform's dialog cannot be reached: nothing happens.
        engine::logError("desktop: cannot show the exit confirmation: %s", SDL_GetError());
        return;
    }
    if (chosen == 1) {
        exitThroughCallback();
    }
}

void DesktopHost::dropFocusEventsFromOurOwnDialog()
{
    // The box takes the focus from the game window and gives it back; that is
    // not the player leaving the game, so it must not reach the background
    // and foreground callbacks.
    SDL_PumpEvents();
    std::vector<SDL_Event> kept;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
        const Uint8 kind = event.window.event;
        if (kind != SDL_WINDOWEVENT_FOCUS_LOST && kind != SDL_WINDOWEVENT_FOCUS_GAINED) {
            kept.push_back(event);
        }
    }
    for (SDL_Event& again : kept) {
        SDL_PushEvent(&again);
    }
}

void DesktopHost::exitThroughCallback()
{
    if (_director.isEndRequested()) {
        return;
    }
    if (_options.exitCallback) {
        _options.exitCallback();
    } else {
        _director.end();
    }
}

void DesktopHost::showError(const std::string& title, const std::string& message) const
{
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), _window) != 0) {
        engine::log("desktop: no message box (%s)", SDL_GetError());
    }
}

} // namespace

int runDesktopHost(const DesktopOptions& options)
{
    DesktopHost host(options);
    return host.run();
}

ExitConfirmationHook desktopExitConfirmationHook()
{
    return [](std::string title, std::string question) {
        if (!g_runningHost) {
            engine::logError("desktop: exit confirmation \"%s\" asked for with no desktop window; ignored",
                             title.c_str());
            return;
        }
        g_runningHost->requestExitConfirmation(std::move(title), std::move(question));
    };
}
