#pragma once
// The director runs the frame: scheduler tick, scene switch, drawing, and the
// end-of-frame release of autoreleased objects. It owns the running scene,
// the touch and back-key dispatchers and the screen geometry.
//
// One frame (mainLoopStep): if not paused, one scheduler tick (actions,
// updates, timers) → if a scene is waiting, switch to it → draw the running
// scene into the renderer (none: no drawing) → drain the autorelease pool.
// Input is delivered by the host between frames and is never paused.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/TouchDispatcher.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine {

class Renderer;
class Scene;

class Director {
public:
    static Director& shared();

    // ---- scenes -----------------------------------------------------------
    // Queues the first scene: its onEnter comes at the next frame, so setup
    // done after this call (the design resolution) is in place when it enters.
    void runWithScene(Scene* scene);
    // The caller has built the new scene already. At the start of the next
    // frame's scene step: old scene onExit (recursively) → old cleanup →
    // release old → new onEnter. A second request before then replaces the
    // first, which is discarded without ever entering.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }
    Scene* getNextScene() const { return _nextScene.get(); }

    // ---- running ----------------------------------------------------------
    // Freezes every scheduler tick (actions, timers, updates). Input,
    // drawing, scene replacement and the back key go on.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    // The host stops stepping frames while the animation is stopped.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return _animating; }

    // Safe from any thread: the next frame tears down the running scene and
    // the host then leaves its loop.
    void end();
    bool isEndRequested() const { return _endRequested.load(); }
    // True once the teardown after end() has happened.
    bool hasEnded() const { return _ended; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }

    // ---- one frame --------------------------------------------------------
    // Runs one frame with the given time step. After resume() or
    // startAnimation(), the step is the animation interval instead, so time
    // spent paused or in the background is never fed to the scheduler.
    void mainLoopStep(float dt);
    void drawScene(float dt) { mainLoopStep(dt); }
    // One frame timed by the monotonic clock (the desktop host).
    void mainLoop();
    // The step of the last frame.
    float getDeltaTime() const { return _deltaTime; }
    std::uint64_t getTotalFrames() const { return _totalFrames; }
    // At the end of this frame, once the autorelease pool has drained (so a
    // scene replaced this frame is gone), frees the pictures and sprite
    // sheets no live node uses, but for the latest wanted of them within
    // the texture cache's idle budget. A scene that loads large pictures
    // asks for it as it leaves.
    void purgeUnusedPicturesAtFrameEnd() { _purgeRequested = true; }
    // Does that now; returns the number of textures freed.
    static std::size_t purgeUnusedPictures();

    // Not owned. Null: frames run without drawing.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return _renderer; }

    // ---- screen geometry --------------------------------------------------
    // The framebuffer in pixels, and the design resolution it shows with
    // exact fit (each axis scaled on its own, no borders).
    void setFrameSize(float widthPixels, float heightPixels);
    Size getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height);
    Size getDesignResolutionSize() const { return _designSize; }
    // Both are the design size under exact fit.
    Size getWinSize() const { return _designSize; }
    Size getVisibleSize() const { return _designSize; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    float getScaleX() const;
    float getScaleY() const;
    // A framebuffer pixel (origin top left) to design points (origin bottom left).
    Vec2 convertToDesign(const Vec2& pixelPoint) const;
    // A rectangle in design points to framebuffer pixels, origin bottom left
    // (what a scissor box wants).
    Rect convertDesignRectToPixels(const Rect& designRect) const;

    // ---- input ------------------------------------------------------------
    TouchDispatcher& getTouchDispatcher() { return _touchDispatcher; }
    KeyDispatcher& getKeyDispatcher() { return _keyDispatcher; }
    // Host entry points in framebuffer pixels (origin top left).
    void touchesBeganInPixels(int id, const Vec2& pixelPoint);
    void touchesMovedInPixels(int id, const Vec2& pixelPoint);
    void touchesEndedInPixels(int id, const Vec2& pixelPoint);
    void touchesCancelledInPixels(int id, const Vec2& pixelPoint);
    void dispatchBackKey() { _keyDispatcher.dispatchBack(); }

    // The platform rebuilt the graphics context: reload every texture and
    // post "event_come_to_foreground".
    void recreateGraphicsContext();

    // Tears everything down and restores the defaults (tests, and a host
    // starting again after end()).
    void reset();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director() = default;
    void switchToNextScene();
    void discardNextScene();
    void tearDown();
    void updateRendererViewport();

    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    Renderer* _renderer = nullptr;
    TouchDispatcher _touchDispatcher;
    KeyDispatcher _keyDispatcher;

    bool _paused = false;
    bool _animating = true;
    bool _nextDeltaIsInterval = true;
    std::atomic<bool> _endRequested{false};
    bool _ended = false;
    bool _displayStats = false;
    bool _purgeRequested = false;
    double _animationInterval = 1.0 / 60.0;
    float _deltaTime = 0;
    std::uint64_t _totalFrames = 0;
    std::chrono::steady_clock::time_point _lastFrameTime;

    Size _frameSize;
    Size _designSize;
};

} // namespace engine
