/*
 * Drives an application frame by frame without a screen. launch comes first: it gives the shared
 * Director a frame size and this host's renderer, then starts the application. runFrames,
 * runUntilEnd or a script move it on, and shutdown ends it. Each step passes the director's
 * animation interval, not measured time, so the machine's speed does not change the time steps.
 */
#include "engine/host/HeadlessHost.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"

namespace engine {

HeadlessHost::HeadlessHost(Application& application, std::ostream& output)
    : _application(application), _output(output)
{
}

HeadlessHost::~HeadlessHost()
{
    Director& director = Director::shared();
    // The shared Director must not keep a pointer to a member of a destroyed host; a renderer set
    // by someone else stays.
    if (director.getRenderer() == &_renderer) director.setRenderer(nullptr);
}

bool HeadlessHost::launch()
{
    Director& director = Director::shared();
    const Size design = director.getDesignResolutionSize();
    director.setFrameSize(design.width, design.height);
    director.setRenderer(&_renderer);
    _launched = _application.applicationDidFinishLaunching();
    if (!_launched) logError("HeadlessHost: the application did not finish launching");
    return _launched;
}

// A pending end request already counts here. The frame loops test the director's own flag instead,
// so they still run the teardown frame.
bool HeadlessHost::hasEnded() const
{
    const Director& director = Director::shared();
    return director.hasEnded() || director.isEndRequested();
}

void HeadlessHost::stepOneFrame()
{
    Director& director = Director::shared();
    // The end request is acted on even in the background: the teardown frame.
    if (!director.isAnimating() && !director.isEndRequested()) return;
    director.mainLoopStep(static_cast<float>(director.getAnimationInterval()));
}

void HeadlessHost::runFrames(int count)
{
    for (int i = 0; i < count && !Director::shared().hasEnded(); ++i) stepOneFrame();
}

void HeadlessHost::enterBackground()
{
    _application.applicationDidEnterBackground();
}

void HeadlessHost::enterForeground()
{
    _application.applicationWillEnterForeground();
}

void HeadlessHost::runUntilEnd(long maxFrames)
{
    // Frames skipped in the background use up `maxFrames` too.
    for (long frame = 0; (maxFrames < 0 || frame < maxFrames) && !Director::shared().hasEnded(); ++frame) {
        stepOneFrame();
    }
}

int HeadlessHost::runScript(std::istream& script, ScriptDriver& driver, std::ostream& errors)
{
    return driver.run(script, *this, errors);
}

void HeadlessHost::shutdown()
{
    Director& director = Director::shared();
    if (!director.hasEnded()) {
        director.end();
        director.mainLoopStep(0);
    }
    if (director.getRenderer() == &_renderer) director.setRenderer(nullptr);
}

} // namespace engine
