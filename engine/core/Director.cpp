/*
 * Drives the engine one frame at a time and owns the change from one scene to the next. Each
 * mainLoopStep advances the scheduler, enters a pending scene, draws the running one and drains
 * the autorelease pool, in that order. Scene changes and the request to end are only recorded when
 * asked for and carried out by a later point of the loop. The director also converts between frame
 * pixels and design points, using the two sizes that it passes on to the renderer.
 */
#include "engine/core/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/ArmatureDataManager.h"
#include "engine/nodes/Scene.h"
#include "engine/render/PictureRetention.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <unordered_set>
#include <vector>

namespace engine {

namespace {
constexpr float kDefaultDesignWidth = 800;
constexpr float kDefaultDesignHeight = 480;
} // namespace

Director& Director::shared()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static Director* director = new Director();
    return *director;
}

Director::Director()
    : _frameSize(kDefaultDesignWidth, kDefaultDesignHeight), _designSize(kDefaultDesignWidth, kDefaultDesignHeight)
{
}

// Shares the path of replaceScene: the scene is entered during the next mainLoopStep, not here.
void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        logError("Director: runWithScene with a null scene");
        return;
    }
    if (_runningScene) {
        log("Director: runWithScene while a scene is running; replacing it");
    }
    replaceScene(scene);
}

// Records the scene for the next switch. A second call before that switch discards the first
// pending scene, and asking again for the one already pending changes nothing.
void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        logError("Director: replaceScene with a null scene");
        return;
    }
    if (scene == _nextScene.get()) return;
    if (scene == _runningScene.get()) {
        log("Director: replaceScene with the running scene; ignored");
        return;
    }
    // Keep the new scene before dropping the old pending one, in case the
    // old one holds the only other reference to it.
    RefPtr<Scene> keep(scene);
    discardNextScene();
    _nextScene = keep;
}

void Director::discardNextScene()
{
    if (!_nextScene) return;
    // Never entered, but its init may have scheduled timers or run actions,
    // which hold references; cleanup lets it go.
    RefPtr<Scene> discarded = _nextScene;
    // Cleared before cleanup, so the discarded scene is no longer pending while its cleanup runs.
    _nextScene.reset();
    discarded->cleanup();
}

void Director::switchToNextScene()
{
    RefPtr<Scene> next = _nextScene;
    // Cleared before any scene callback runs, so a replaceScene made from onExit, cleanup or
    // onEnter is kept as a new request for the next step.
    _nextScene.reset();
    if (_runningScene) {
        // Keeps the old scene alive through its own callbacks. This reference ends with the block,
        // before the new scene enters.
        RefPtr<Scene> old = _runningScene;
        if (old->isRunning()) old->onExit();
        old->cleanup();
        // getRunningScene is the old scene during its exit and the new one
        // from the new scene's enter on.
        _runningScene.reset();
    }
    _runningScene = next;
    if (_runningScene) _runningScene->onEnter();
}

void Director::pause()
{
    _paused = true;
}

void Director::resume()
{
    if (!_paused) return;
    _paused = false;
    // The time since the last frame may cover the whole pause, so the next step uses one animation
    // interval instead.
    _nextDeltaIsInterval = true;
}

void Director::stopAnimation()
{
    _animating = false;
}

void Director::startAnimation()
{
    _animating = true;
    _nextDeltaIsInterval = true;
}

void Director::end()
{
    // Teardown waits for the next mainLoopStep, so a scene callback that calls this can return
    // before its scene is cleaned up.
    _endRequested.store(true);
}

void Director::setAnimationInterval(double seconds)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(seconds > 0)) {
        logError("Director: animation interval %f is not positive; keeping %f", seconds, _animationInterval);
        return;
    }
    _animationInterval = seconds;
}

void Director::mainLoopStep(float dt)
{
    // Once torn down, steps do nothing until reset.
    if (_ended) return;
    if (_endRequested.load()) {
        tearDown();
        return;
    }
    if (_nextDeltaIsInterval) {
        dt = static_cast<float>(_animationInterval);
        _nextDeltaIsInterval = false;
    }
    // Catches NaN as well as negative times, so the scheduler gets zero or more.
    if (!(dt >= 0)) dt = 0;
    _deltaTime = dt;
    // Taken before the frame's work, so the next delta measured by mainLoop includes the time this
    // step spends.
    _lastFrameTime = std::chrono::steady_clock::now();

    // Pausing holds back only the scheduler; scene changes and drawing go on.
    if (!_paused) Scheduler::shared().update(dt);
    // After the update, so a scene requested by a timer is entered and drawn in the same step, and
    // the old one is not torn down in the middle of the update.
    if (_nextScene) switchToNextScene();
    if (_renderer) {
        _renderer->beginFrame(Color4B(0, 0, 0, 255));
        if (_runningScene) _runningScene->visit(*_renderer, AffineTransform::identity());
        _renderer->endFrame();
    }
    ++_totalFrames;
    // After drawing, so objects autoreleased during the step last until its end.
    AutoreleasePool::current().drain();
    // The pool has just given up its references, so they no longer count when unused pictures are
    // looked for.
    if (_purgeRequested) {
        _purgeRequested = false;
        purgeUnusedPictures();
    }
}

// Gathers the idle pictures of both caches first and decides once, against one budget, which of
// them stay. Both removals then use that same choice. The result is the texture cache's count
// alone.
std::size_t Director::purgeUnusedPictures()
{
    SpriteFrameCache& sheets = SpriteFrameCache::shared();
    TextureCache& textures = TextureCache::shared();
    std::vector<const Texture2D*> idle = sheets.unusedSheetPictures();
    const std::vector<const Texture2D*> lone = textures.unusedTextures();
    idle.insert(idle.end(), lone.begin(), lone.end());
    const std::unordered_set<const Texture2D*> kept = picturesToKeep(std::move(idle), textures.idlePictureBudget());
    const auto keep = [&kept](const Texture2D* texture) { return kept.count(texture) > 0; };
    // Sheets first: their frames hold their pictures.
    if (sheets.removeUnusedSpriteFrames(keep) > 0) {
        // Armatures loaded their sheets once; let them ask again.
        ArmatureDataManager::shared().forgetSheets();
    }
    const std::size_t freed = textures.removeUnusedTextures(keep);
#if defined(__GLIBC__)
    // Decoded pictures are megabytes each; once glibc has seen one freed it
    // serves the next from its heap, where freed pictures stay resident
    // unless handed back.
    if (freed > 0) malloc_trim(0);
#endif
    return freed;
}

void Director::mainLoop()
{
    using namespace std::chrono;
    float dt = static_cast<float>(_animationInterval);
    // Before the first frame there is no earlier time to measure from, so the interval stands in.
    if (!_nextDeltaIsInterval && _totalFrames > 0) {
        dt = duration<float>(steady_clock::now() - _lastFrameTime).count();
    }
    mainLoopStep(dt);
}

// Null is accepted: steps then run without drawing. Sizes set earlier reach a new renderer here.
void Director::setRenderer(Renderer* renderer)
{
    _renderer = renderer;
    updateRendererViewport();
}

void Director::updateRendererViewport()
{
    if (_renderer) {
        _renderer->setViewport(static_cast<int>(_frameSize.width), static_cast<int>(_frameSize.height), _designSize);
    }
}

void Director::setFrameSize(float widthPixels, float heightPixels)
{
    // The scales are quotients of these sizes and convertToDesign divides by them, so zero and NaN
    // must not get in.
    if (!(widthPixels > 0) || !(heightPixels > 0)) {
        logError("Director: frame size %.0f x %.0f is not positive; ignored", widthPixels, heightPixels);
        return;
    }
    _frameSize = Size(widthPixels, heightPixels);
    updateRendererViewport();
}

void Director::setDesignResolutionSize(float width, float height)
{
    if (!(width > 0) || !(height > 0)) {
        logError("Director: design resolution %.0f x %.0f is not positive; ignored", width, height);
        return;
    }
    _designSize = Size(width, height);
    updateRendererViewport();
}

float Director::getScaleX() const
{
    return _frameSize.width / _designSize.width;
}

float Director::getScaleY() const
{
    return _frameSize.height / _designSize.height;
}

Vec2 Director::convertToDesign(const Vec2& pixelPoint) const
{
    // Pixel y runs down from the top and design y up from the bottom. With a 1600 x 960 frame and
    // an 800 x 480 design, both scales are 2 and pixel (200, 160) becomes (100, 400).
    return Vec2(pixelPoint.x / getScaleX(), (_frameSize.height - pixelPoint.y) / getScaleY());
}

Rect Director::convertDesignRectToPixels(const Rect& designRect) const
{
    // Scales without turning y over, so the result still counts from the bottom: at a scale of 2,
    // (10, 20, 30, 40) becomes (20, 40, 60, 80).
    return Rect(designRect.origin.x * getScaleX(), designRect.origin.y * getScaleY(),
                designRect.size.width * getScaleX(), designRect.size.height * getScaleY());
}

void Director::touchesBeganInPixels(int id, const Vec2& pixelPoint)
{
    _touchDispatcher.touchesBegan(id, convertToDesign(pixelPoint));
}

void Director::touchesMovedInPixels(int id, const Vec2& pixelPoint)
{
    _touchDispatcher.touchesMoved(id, convertToDesign(pixelPoint));
}

void Director::touchesEndedInPixels(int id, const Vec2& pixelPoint)
{
    _touchDispatcher.touchesEnded(id, convertToDesign(pixelPoint));
}

void Director::touchesCancelledInPixels(int id, const Vec2& pixelPoint)
{
    _touchDispatcher.touchesCancelled(id, convertToDesign(pixelPoint));
}

void Director::recreateGraphicsContext()
{
    // Reloading comes first, so observers of the event run after it.
    TextureCache::shared().reloadAllTextures();
    NotificationCenter::shared().postNotification("event_come_to_foreground");
}

// Scenes leave first, while the dispatchers and the scheduler still hold their entries; those are
// emptied next, and the pool is drained last to release what the earlier steps autoreleased.
void Director::tearDown()
{
    discardNextScene();
    if (_runningScene) {
        RefPtr<Scene> old = _runningScene;
        if (old->isRunning()) old->onExit();
        old->cleanup();
        _runningScene.reset();
    }
    // Touches are cancelled while the delegates are still registered.
    _touchDispatcher.cancelAllTouches();
    _touchDispatcher.removeAllDelegates();
    _keyDispatcher.removeAllDelegates();
    Scheduler::shared().unscheduleAll();
    AutoreleasePool::current().drain();
    _ended = true;
}

void Director::reset()
{
    tearDown();
    // tearDown sets this flag, so it is cleared afterwards; otherwise every later step would
    // return at once.
    _ended = false;
    _endRequested.store(false);
    _paused = false;
    _animating = true;
    _nextDeltaIsInterval = true;
    _displayStats = false;
    _animationInterval = 1.0 / 60.0;
    _deltaTime = 0;
    _totalFrames = 0;
    _renderer = nullptr;
    _frameSize = Size(kDefaultDesignWidth, kDefaultDesignHeight);
    _designSize = Size(kDefaultDesignWidth, kDefaultDesignHeight);
}

} // namespace engine
