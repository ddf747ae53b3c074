#pragma once
// Steps every running action once per tick; the scheduler calls update()
// before any other callback of the tick.
//
// Actions of one node step in the order they were started. An action added
// during a tick is first stepped on the next one. An action removed from
// inside its own step (for example by a call-back that removes its node with
// cleanup) finishes that step and is then dropped. Paused targets keep their
// actions without stepping them.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    static ActionManager& shared();

    // Retains the action and starts it on the target. `paused` is the
    // target's state when it has no running action yet.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    // Removes the first action of the target with the tag; no-op when none.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    std::size_t numberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

private:
    struct Slot {
        Action* action;          // retained; null once removed
        std::uint64_t firstTick; // the first tick that steps it
    };
    struct TargetEntry {
        Node* target;
        std::vector<Slot> slots;
        bool paused;
        std::size_t liveCount;
    };

    ActionManager() = default;
    ~ActionManager();
    TargetEntry* entryFor(const Node* target) const;
    void discardSlot(TargetEntry& entry, std::size_t index);
    void compact();

    std::vector<TargetEntry*> _entries;  // in order of first use
    std::unordered_map<const Node*, TargetEntry*> _byTarget;
    std::uint64_t _tick = 0;
    bool _updating = false;
    bool _needsCompaction = false;
    // The action inside its step; removing it defers its stop() until the
    // step returns.
    Action* _stepping = nullptr;
    bool _steppingRemoved = false;
};

} // namespace engine
