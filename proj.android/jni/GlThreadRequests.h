#pragma once
// What the Java side asks for, handed to the GL thread. The activity's UI
// thread delivers touches, keys, text and lifecycle events while the GL
// thread is in the middle of a frame; the game is not thread-safe, so every
// such call only queues a request here and the GL thread carries it out at
// the start of its next frame. Requests carry plain values (numbers, UTF-8
// strings), never engine objects, so no reference count is touched off the
// GL thread.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class GlThreadRequests {
public:
    using Request = std::function<void()>;

    static GlThreadRequests& shared();

    // From any thread; kept in the order posted.
    void post(Request request);
    // Posts, then carries the queue out at once when called on the GL thread
    // itself (GLSurfaceView.queueEvent, which a pausing activity relies on
    // because no frame comes after it until the resume).
    void postOrRun(Request request);

    // GL thread: the surface's thread is the one that calls this.
    void adoptCurrentThreadAsGlThread();
    bool onGlThread() const;

    // GL thread: everything posted so far, in order. A request posted while
    // these run waits for the next call.
    void runPending();

    // Tests: forgets the queue and the GL thread.
    void reset();

private:
    std::mutex _mutex;
    std::vector<Request> _pending;
    std::atomic<std::thread::id> _glThread{std::thread::id()};
    bool _running = false;  // GL thread only
};
