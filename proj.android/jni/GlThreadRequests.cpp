/*
 * Collects functions posted from several threads under a mutex and runs them in order on one
 * adopted thread.
 */
#include "GlThreadRequests.h"

#include <utility>

GlThreadRequests& GlThreadRequests::shared()
{
    static GlThreadRequests requests;
    return requests;
}

void GlThreadRequests::post(Request request)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.push_back(std::move(request));
}

void GlThreadRequests::postOrRun(Request request)
{
    post(std::move(request));
    if (onGlThread()) runPending();
}

void GlThreadRequests::adoptCurrentThreadAsGlThread()
{
    _glThread.store(std::this_thread::get_id());
}

bool GlThreadRequests::onGlThread() const
{
    return _glThread.load() == std::this_thread::get_id();
}

void GlThreadRequests::runPending()
{
    // A request that calls postOrRun comes back here; its new request stays queued.
    if (_running) return;
    std::vector<Request> batch;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Swapping the queue out frees the lock before requests run, so they can post without
        // deadlock.
        batch.swap(_pending);
    }
    _running = true;
    for (Request& request : batch) {
        if (request) request();
    }
    _running = false;
}

void GlThreadRequests::reset()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.clear();
    // A default id matches no running thread.
    _glThread.store(std::thread::id());
}
