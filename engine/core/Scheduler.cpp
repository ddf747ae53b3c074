/*
 * Runs actions, node updates and keyed timers from one clock step, keeping one entry per target in
 * _entries and an index over the same entries in _byTarget. update() raises _tick and sets
 * _ticking, and while that flag is up nothing is freed: timers are only marked removed, and
 * compact() deletes them together with empty entries once the tick is over. That delay lets
 * callbacks schedule and unschedule freely while the loops hold raw pointers. Entries do not
 * retain their targets, so the loops take a reference just before calling out.
 */
#include "engine/core/Scheduler.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"

#include <algorithm>

namespace engine {

struct Scheduler::Timer {
    std::string key;
    SchedulerCallback callback;
    float interval = 0;
    float delay = 0;
    // Time gathered since the last firing, or since the timer was first seen. It grows only in
    // ticks where the target is not paused.
    float elapsed = 0;
    unsigned repeat = kRepeatForever;
    unsigned timesFired = 0;
    bool waitingForDelay = false;
    bool removed = false;
    std::uint64_t firstTick = 0;  // the first tick that sees the timer
};

struct Scheduler::TargetEntry {
    Ref* target = nullptr;
    Node* updateNode = nullptr;  // set while a per-frame update is scheduled
    std::uint64_t updateFirstTick = 0;
    std::vector<Timer*> timers;
    // Timers not marked removed. It drops as soon as a timer is discarded, even in mid-tick while
    // the marked object is still in the list, so isEmpty() is right before compact() has run.
    std::size_t liveTimers = 0;
    bool paused = false;

    bool isEmpty() const { return liveTimers == 0 && !updateNode; }
};

Scheduler& Scheduler::shared()
{
    // Allocated once and not deleted here, so objects destroyed during static teardown can still
    // reach it.
    static Scheduler* instance = new Scheduler();
    return *instance;
}

Scheduler::~Scheduler()
{
    for (TargetEntry* entry : _entries) {
        for (Timer* timer : entry->timers) {
            delete timer;
        }
        delete entry;
    }
}

Scheduler::TargetEntry* Scheduler::entryFor(const Ref* target) const
{
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

Scheduler::TargetEntry* Scheduler::obtainEntry(Ref* target, bool paused)
{
    if (TargetEntry* entry = entryFor(target)) {
        // An entry left empty during a tick may belong to a dead object whose
        // address is now reused: it takes the newcomer's state.
        if (entry->isEmpty()) {
            entry->paused = paused;
        }
        // With live work on the entry its own pause state wins: a target that is paused stays
        // paused even if the new request passes paused as false.
        return entry;
    }
    auto* entry = new TargetEntry();
    entry->target = target;
    entry->paused = paused;
    _entries.push_back(entry);
    _byTarget.emplace(target, entry);
    return entry;
}

void Scheduler::schedule(SchedulerCallback callback, Ref* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused)
{
    if (!target || !callback) {
        logError("Scheduler::schedule: null target or callback for \"%s\"", key.c_str());
        return;
    }
    TargetEntry* entry = obtainEntry(target, paused);
    for (Timer* timer : entry->timers) {
        if (!timer->removed && timer->key == key) {
            // Already scheduled: a second instance would fire twice per frame.
            timer->interval = std::max(0.0f, interval);
            // The fired count and elapsed time carry over, so a timer that has fired twice and now
            // gets repeat 2 has one firing left.
            timer->repeat = repeat;
            timer->delay = std::max(0.0f, delay);
            return;
        }
    }
    auto* timer = new Timer();
    timer->key = key;
    timer->callback = std::move(callback);
    // Negative values become 0, and an interval of 0 is due on every tick.
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    // With a delay of 2 and an interval of 0.5, the timer is first due after 2 seconds and then
    // every 0.5. With no delay, the first firing waits one interval.
    timer->waitingForDelay = delay > 0;
    timer->repeat = repeat;
    // Whether added between ticks or during one, the next tick is the first to see it.
    timer->firstTick = _tick + 1;
    entry->timers.push_back(timer);
    ++entry->liveTimers;
}

void Scheduler::discardTimer(TargetEntry& entry, std::size_t index)
{
    Timer* timer = entry.timers[index];
    if (timer->removed) {
        return;
    }
    // The count must fall exactly once per timer, here or in fireTimer(), because it is unsigned
    // and would wrap below zero.
    --entry.liveTimers;
    if (_ticking) {
        // The timer may be the one firing right now; its callback must
        // outlive the call, so it goes when the tick ends.
        timer->removed = true;
        _needsCompaction = true;
        return;
    }
    delete timer;
    // The erase shifts later timers down by one, so a caller that discards several must walk the
    // list from the back.
    entry.timers.erase(entry.timers.begin() + static_cast<long>(index));
}

void Scheduler::unschedule(const std::string& key, Ref* target)
{
    TargetEntry* entry = entryFor(target);
    if (!entry) {
        return;
    }
    for (std::size_t i = 0; i < entry->timers.size(); ++i) {
        if (!entry->timers[i]->removed && entry->timers[i]->key == key) {
            discardTimer(*entry, i);
            break;
        }
    }
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const
{
    const TargetEntry* entry = entryFor(target);
    if (!entry) {
        return false;
    }
    return std::any_of(entry->timers.begin(), entry->timers.end(),
                       [&](const Timer* t) { return !t->removed && t->key == key; });
}

void Scheduler::scheduleUpdate(Node* target, bool paused)
{
    if (!target) {
        return;
    }
    TargetEntry* entry = obtainEntry(target, paused);
    if (entry->updateNode) {
        return;
    }
    // The stamp holds the first call back to the next tick, even when this is reached from an
    // action or another node's update.
    entry->updateNode = target;
    entry->updateFirstTick = _tick + 1;
}

void Scheduler::unscheduleUpdate(Node* target)
{
    if (TargetEntry* entry = entryFor(target)) {
        entry->updateNode = nullptr;
        _needsCompaction = true;
        compact();
    }
}

bool Scheduler::isUpdateScheduled(const Node* target) const
{
    const TargetEntry* entry = entryFor(target);
    return entry && entry->updateNode;
}

void Scheduler::unscheduleAllTimersForTarget(Ref* target)
{
    TargetEntry* entry = entryFor(target);
    if (!entry) {
        return;
    }
    for (std::size_t i = entry->timers.size(); i-- > 0;) {
        if (!entry->timers[i]->removed) {
            discardTimer(*entry, i);
        }
    }
    _needsCompaction = true;
    compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target)
{
    TargetEntry* entry = entryFor(target);
    if (!entry) {
        return;
    }
    // Must come before the timers go: the call below may compact, which deletes the entry once it
    // is empty, so entry must not be touched afterwards.
    entry->updateNode = nullptr;
    unscheduleAllTimersForTarget(target);
}

void Scheduler::unscheduleAll()
{
    ActionManager::shared().removeAllActions();
    // discardTimer() changes an entry's timer list but not _entries, so this loop stays valid.
    // Empty entries are left for compact().
    for (TargetEntry* entry : _entries) {
        entry->updateNode = nullptr;
        for (std::size_t i = entry->timers.size(); i-- > 0;) {
            if (!entry->timers[i]->removed) {
                discardTimer(*entry, i);
            }
        }
    }
    _needsCompaction = true;
    compact();
}

void Scheduler::pauseTarget(Ref* target)
{
    // Pausing creates no entry. For a target with nothing scheduled it does nothing, and the state
    // comes from the paused argument of a later schedule call.
    if (TargetEntry* entry = entryFor(target)) {
        entry->paused = true;
    }
}

void Scheduler::resumeTarget(Ref* target)
{
    if (TargetEntry* entry = entryFor(target)) {
        entry->paused = false;
    }
}

bool Scheduler::isTargetPaused(const Ref* target) const
{
    const TargetEntry* entry = entryFor(target);
    return entry && entry->paused;
}

std::size_t Scheduler::timerCount() const
{
    std::size_t count = 0;
    for (const TargetEntry* entry : _entries) {
        for (const Timer* timer : entry->timers) {
            count += timer->removed ? 0 : 1;
        }
    }
    return count;
}

void Scheduler::update(float dt)
{
    if (_ticking) {
        logError("Scheduler::update: called from inside a tick; ignored");
        return;
    }
    // Raised before anything runs, to match the stamps. A timer added between ticks 5 and 6 is
    // stamped 6 and is seen in tick 6; one added during tick 6 is stamped 7 and waits.
    ++_tick;
    _ticking = true;
    ActionManager::shared().update(dt);
    runUpdates(dt);
    runTimers(dt);
    _ticking = false;
    // Has to follow the clearing of _ticking, since compact() returns at once while a tick is
    // running.
    compact();
}

void Scheduler::runUpdates(float dt)
{
    // Entries appended during the loop belong to the next tick; the stamp
    // check covers updates scheduled on entries that already existed.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed rather than iterated, because a callback may append an entry and make the vector
        // reallocate. The entry objects themselves stay put until compact().
        TargetEntry* entry = _entries[i];
        if (entry->paused || !entry->updateNode || entry->updateFirstTick > _tick) {
            continue;
        }
        // Keeps the node alive through its own update(), which may drop the last other reference
        // to it.
        RefPtr<Node> hold(entry->updateNode);
        hold->update(dt);
    }
}

void Scheduler::runTimers(float dt)
{
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        TargetEntry* entry = _entries[i];
        if (entry->liveTimers == 0 || entry->paused) {
            continue;  // also: the target may be gone
        }
        // The target must outlive every callback it owns this tick.
        RefPtr<Ref> hold(entry->target);
        // The size is read again on each pass as callbacks may add timers to this list; firstTick
        // makes the loop skip those.
        for (std::size_t t = 0; t < entry->timers.size(); ++t) {
            if (entry->paused) {
                break;  // a callback may pause its own target
            }
            Timer* timer = entry->timers[t];
            if (timer->removed || timer->firstTick > _tick) {
                continue;
            }
            fireTimer(*entry, *timer, dt);
        }
    }
}

void Scheduler::fireTimer(TargetEntry& entry, Timer& timer, float dt)
{
    timer.elapsed += dt;
    const float due = timer.waitingForDelay ? timer.delay : timer.interval;
    // An interval of 0.5 with 0.48 gathered and a step of 0.05 reaches 0.53 and fires. The
    // callback gets 0.53, and the extra 0.03 is not carried into the next interval.
    if (timer.elapsed + kFrameTimeTolerance < due) {
        return;
    }
    const float accumulated = timer.elapsed;
    timer.elapsed = 0;
    timer.waitingForDelay = false;
    ++timer.timesFired;
    // A repeat of 2 gives three firings, as the third makes timesFired 3, which exceeds 2. A
    // repeat of 0 fires once.
    const bool last = timer.repeat != kRepeatForever && timer.timesFired > timer.repeat;
    // The timer object lives until the tick ends, so the callback may
    // unschedule or reschedule itself freely.
    timer.callback(accumulated);
    // If the callback unscheduled this timer, discardTimer() has already lowered the live count,
    // and doing it again would be wrong.
    if (last && !timer.removed) {
        --entry.liveTimers;
        timer.removed = true;
        _needsCompaction = true;
    }
}

void Scheduler::compact()
{
    if (_ticking || !_needsCompaction) {
        return;
    }
    _needsCompaction = false;
    std::size_t kept = 0;
    for (TargetEntry* entry : _entries) {
        auto& timers = entry->timers;
        // remove_if applies the predicate once to each element, so each marked timer is deleted
        // once, and the survivors keep their order.
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](Timer* t) {
                                        if (t->removed) {
                                            delete t;
                                            return true;
                                        }
                                        return false;
                                    }),
                     timers.end());
        if (entry->isEmpty()) {
            _byTarget.erase(entry->target);
            delete entry;
            continue;
        }
        // Entries slide down in place. The write position never passes the read position, so with
        // A, B, C and B empty, C lands in slot 1 and the calling order is kept.
        _entries[kept++] = entry;
    }
    _entries.resize(kept);
}

} // namespace engine
