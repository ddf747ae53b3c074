#pragma once
// Frame callbacks: per-node updates and named interval timers.
//
// One tick (update(dt)) steps the timed actions first, then every per-frame
// update, then the named timers. Timers and updates belong to a target; a
// paused target keeps its timers but does not advance them. Anything added
// during a tick is first seen by the next tick, so nothing runs in the same
// frame it was scheduled from.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;
class Node;

using SchedulerCallback = std::function<void(float)>;

// A repeat count meaning "until unscheduled".
constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

// Accumulated frame time is compared with this much slack: 60 additions of
// 1/60.f sum to 0.9999997, and a one-second timer at a fixed 60 Hz must still
// fire on the 60th frame rather than the 61st.
constexpr float kFrameTimeTolerance = 1e-4f;

class Scheduler {
public:
    static Scheduler& shared();

    // One frame: actions, then per-frame updates, then named timers.
    void update(float dt);

    // Named timer on a target. The callback receives the time accumulated
    // since it last fired. It fires `repeat + 1` times (kRepeatForever: until
    // unscheduled), the first time once `delay` has passed, then every
    // `interval` (0 = every frame). At most once per tick; the remainder is
    // dropped. Scheduling a key that is already scheduled for the target only
    // updates its interval (and repeat and delay) and keeps the time it has
    // accumulated. `paused` is the target's state when it has no timer yet.
    void schedule(SchedulerCallback callback, Ref* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    // No-op when nothing by that key is scheduled. Safe from inside the
    // callback itself.
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // Calls target->update(dt) every tick, after the actions.
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // Named timers and the per-frame update of a target.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAllTimersForTarget(Ref* target);
    // Everything, actions included (tests and shutdown).
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // The number of ticks run so far.
    std::uint64_t getTickCount() const { return _tick; }
    std::size_t timerCount() const;

    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

private:
    struct Timer;
    struct TargetEntry;

    Scheduler() = default;
    ~Scheduler();
    TargetEntry* entryFor(const Ref* target) const;
    TargetEntry* obtainEntry(Ref* target, bool paused);
    void runUpdates(float dt);
    void runTimers(float dt);
    void fireTimer(TargetEntry& entry, Timer& timer, float dt);
    void discardTimer(TargetEntry& entry, std::size_t index);
    void compact();

    std::vector<TargetEntry*> _entries;  // in order of first use
    std::unordered_map<const Ref*, TargetEntry*> _byTarget;
    std::uint64_t _tick = 0;
    bool _ticking = false;
    bool _needsCompaction = false;
};

} // namespace engine
