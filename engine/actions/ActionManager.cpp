/*
 * Keeps one entry per target node, holding a slot for each action running on it, with a map to
 * find the entry by node. Adding appends a slot and starts the action; removing only empties slots
 * through discardSlot() and leaves the erasing to compact(). That split lets a step add or remove
 * actions while update() walks the slots by index. The action being stepped is tracked in
 * _stepping, so that its stop and release wait until its step returns.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <algorithm>

namespace engine {

ActionManager& ActionManager::shared()
{
    // Allocated once and never deleted, so destructors of static objects that run at exit can
    // still use it.
    static ActionManager* instance = new ActionManager();
    return *instance;
}

// Gives back the references still held, without calling stop() on the actions.
ActionManager::~ActionManager()
{
    for (TargetEntry* entry : _entries) {
        for (Slot& slot : entry->slots) {
            if (slot.action) {
                slot.action->release();
            }
        }
        delete entry;
    }
}

ActionManager::TargetEntry* ActionManager::entryFor(const Node* target) const
{
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        logError("ActionManager::addAction: null action or target");
        return;
    }
    TargetEntry* entry = entryFor(target);
    if (!entry) {
        // The target is stored without a retain, so an entry with no live action may outlast its
        // node.
        entry = new TargetEntry{target, {}, paused, 0};
        _entries.push_back(entry);
        _byTarget.emplace(target, entry);
    } else if (entry->liveCount == 0) {
        // Possibly left behind by a dead node at the same address.
        entry->paused = paused;
    }
    for (const Slot& slot : entry->slots) {
        if (slot.action == action) {
            logError("ActionManager::addAction: the action is already running");
            return;
        }
    }
    action->retain();
    // The next tick is the first to step it, whether we are inside one or not.
    entry->slots.push_back(Slot{action, _tick + 1});
    ++entry->liveCount;
    action->startWithTarget(target);
}

// Empties the slot but leaves it in the vector, so indexes held by a running loop stay valid. An
// already empty slot returns early, which keeps liveCount from being lowered twice.
void ActionManager::discardSlot(TargetEntry& entry, std::size_t index)
{
    Action* action = entry.slots[index].action;
    if (!action) {
        return;
    }
    entry.slots[index].action = nullptr;
    --entry.liveCount;
    _needsCompaction = true;
    // The manager's reference is kept here and given back by update() after the step; releasing
    // now could destroy an object whose method is still running.
    if (action == _stepping) {
        _steppingRemoved = true;
        action->setStopPending(true);
        return;
    }
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action)
{
    if (!action) {
        return;
    }
    // The original target is used because stop() and setTarget() leave it alone. An action that
    // was never started has a null one, which matches no entry.
    TargetEntry* entry = entryFor(action->getOriginalTarget());
    if (!entry) {
        return;
    }
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action == action) {
            discardSlot(*entry, i);
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    TargetEntry* entry = entryFor(target);
    if (!entry) {
        return;
    }
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        Action* action = entry->slots[i].action;
        if (action && action->getTag() == tag) {
            discardSlot(*entry, i);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    TargetEntry* entry = entryFor(target);
    if (!entry) {
        return;
    }
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        discardSlot(*entry, i);
    }
    compact();
}

void ActionManager::removeAllActions()
{
    for (std::size_t e = 0; e < _entries.size(); ++e) {
        TargetEntry* entry = _entries[e];
        for (std::size_t i = 0; i < entry->slots.size(); ++i) {
            discardSlot(*entry, i);
        }
    }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    const TargetEntry* entry = entryFor(target);
    if (!entry) {
        return nullptr;
    }
    for (const Slot& slot : entry->slots) {
        if (slot.action && slot.action->getTag() == tag) {
            // Handed out without a retain; a caller that keeps it beyond the action's removal
            // needs its own reference.
            return slot.action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const
{
    const TargetEntry* entry = entryFor(target);
    return entry ? entry->liveCount : 0;
}

std::size_t ActionManager::numberOfRunningActions() const
{
    std::size_t count = 0;
    for (const TargetEntry* entry : _entries) {
        // liveCount leaves out emptied slots that still wait for compact().
        count += entry->liveCount;
    }
    return count;
}

// Without an entry there is nowhere to keep the state, so pausing a node that has none has no
// effect; addAction() takes the state as an argument instead.
void ActionManager::pauseTarget(Node* target)
{
    if (TargetEntry* entry = entryFor(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target)
{
    if (TargetEntry* entry = entryFor(target)) {
        entry->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const TargetEntry* entry = entryFor(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt)
{
    // A nested pass would overwrite _stepping and _steppingRemoved, which the outer pass still
    // reads.
    if (_updating) {
        logError("ActionManager::update: called from inside an action step; ignored");
        return;
    }
    ++_tick;
    _updating = true;
    // Entries appended by a step lie beyond this count; their actions are not due before the next
    // tick anyway.
    const std::size_t entryCount = _entries.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        TargetEntry* entry = _entries[e];
        if (entry->paused || entry->liveCount == 0) {
            continue;  // an empty entry's node may already be gone
        }
        // Hold the node: a step may remove it from the tree, and it must
        // survive until the step returns.
        RefPtr<Node> holdTarget(entry->target);
        // The size is read again on each round because a step may append slots. An action added
        // during tick 5 has firstTick 6 and is skipped until then.
        for (std::size_t i = 0; i < entry->slots.size(); ++i) {
            Action* action = entry->slots[i].action;
            if (!action || entry->slots[i].firstTick > _tick) {
                continue;
            }
            _stepping = action;
            _steppingRemoved = false;
            action->step(dt);
            // Cleared before the checks below, so that discardSlot() stops and releases a finished
            // action at once instead of deferring it.
            _stepping = nullptr;
            if (_steppingRemoved) {
                // Removed from inside its own step: the step has run to its
                // end, now it stops and goes.
                action->stop();
                action->release();
            } else if (action->isDone()) {
                discardSlot(*entry, i);
            }
            // A step may pause its own target; the actions after it then wait as well.
            if (entry->paused) {
                break;
            }
        }
    }
    _updating = false;
    compact();
}

// Erases emptied slots, then entries left without any, keeping the order of the rest. It does
// nothing during a tick, since update() still holds an entry pointer and an index; the call at the
// end of update() catches up.
void ActionManager::compact()
{
    if (_updating || !_needsCompaction) {
        return;
    }
    _needsCompaction = false;
    std::size_t kept = 0;
    for (TargetEntry* entry : _entries) {
        auto& slots = entry->slots;
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.action; }),
                    slots.end());
        if (slots.empty()) {
            _byTarget.erase(entry->target);
            delete entry;
            continue;
        }
        // Kept entries move left over deleted ones: with A, B, C and B empty, C goes to index 1
        // and the list is cut to 2.
        _entries[kept++] = entry;
    }
    _entries.resize(kept);
}

} // namespace engine
