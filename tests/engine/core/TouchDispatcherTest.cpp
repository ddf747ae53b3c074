/*
 * Checks in which order a touch dispatcher asks its handlers, who receives the later phases of a
 * touch, and what happens when handlers are registered or removed, also from inside a callback.
 * Recording handlers append one string per call to a log owned by the test, so a whole exchange is
 * compared as one list. A finger id ties the phases together: began settles who claims the touch,
 * and moved, ended or cancelled under the same id then follow that claim.
 */
#include "engine/core/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Logs "name:phase:id" for every call it gets.
struct Recorder : TouchDelegate {
    Recorder(std::string n, Log& l, bool claims = true) : name(std::move(n)), log(l), claim(claims) {}
    bool onTouchBegan(Touch* t) override
    {
        record("began", t);
        // Runs after the entry is logged and before the answer is returned, so a hook can change
        // registrations in the middle of a dispatch, and whatever it logs comes after the began
        // entry.
        if (onBegan) onBegan(t);
        return claim;
    }
    void onTouchMoved(Touch* t) override { record("moved", t); }
    void onTouchEnded(Touch* t) override { record("ended", t); }
    void onTouchCancelled(Touch* t) override { record("cancelled", t); }
    void record(const char* phase, Touch* t) { log.push_back(name + ":" + phase + ":" + std::to_string(t->getId())); }

    std::string name;
    // Shared by the recorders of a test, so the order of the entries is the order of calls across
    // handlers. The vector must outlive them.
    Log& log;
    // Read at each began call, so a test can change the answer between two touches.
    bool claim;
    std::function<void(Touch*)> onBegan;
};

// An engine object as a handler: the dispatcher must keep it alive.
class RefRecorder : public Ref, public Recorder {
public:
    RefRecorder(Log& l, bool& destroyed) : Recorder("ref", l), _destroyed(destroyed) {}
    // The flag lives in the test and not in the object, so it can still be read once the object is
    // gone.
    ~RefRecorder() override { _destroyed = true; }

private:
    bool& _destroyed;
};

} // namespace

TEST(TouchDispatcher, AsksByPriorityThenNewestFirst)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> registrations;  // in order of registration
        Log expected;
    };
    // The lower number is asked first, and among equals the later registration. In the mixed case
    // b and d share -1 while a and c share 0, which gives d, b, c, a.
    const std::vector<Case> cases = {
        {"ascending priority", {{"a", 5}, {"b", -1}, {"c", 0}}, {"b:began:0", "c:began:0", "a:began:0"}},
        {"equal priority, newest first", {{"a", 0}, {"b", 0}, {"c", 0}}, {"c:began:0", "b:began:0", "a:began:0"}},
        {"mixed", {{"a", 0}, {"b", -1}, {"c", 0}, {"d", -1}},
         {"d:began:0", "b:began:0", "c:began:0", "a:began:0"}},
    };
    for (const Case& c : cases) {
        Log log;
        // Declared before the dispatcher and so destroyed after it: the raw pointers registered
        // below stay valid for as long as the dispatcher exists. Holding each recorder by pointer
        // also keeps its address fixed while the vector grows.
        std::vector<std::unique_ptr<Recorder>> handlers;
        TouchDispatcher dispatcher;
        for (const auto& reg : c.registrations) {
            // With no claim and no swallowing, nothing stops the touch early, and the log shows
            // the complete order.
            handlers.push_back(std::make_unique<Recorder>(reg.first, log, false));
            dispatcher.addTargetedDelegate(handlers.back().get(), reg.second, false);
        }
        dispatcher.touchesBegan(0, Vec2(1, 1));
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST(TouchDispatcher, SwallowingClaimHidesEveryPhaseFromLaterHandlers)
{
    Log log;
    Recorder first("first", log), second("second", log);
    TouchDispatcher dispatcher;
    dispatcher.addTargetedDelegate(&second, 0, false);
    // The last argument makes the handler a swallower: once it claims a touch, those after it are
    // not even asked. The second recorder would claim too, so its absence from the log comes from
    // the swallowing alone.
    dispatcher.addTargetedDelegate(&first, -1, true);

    dispatcher.touchesBegan(3, Vec2(10, 10));
    dispatcher.touchesMoved(3, Vec2(12, 10));
    dispatcher.touchesEnded(3, Vec2(14, 10));
    EXPECT_EQ(log, (Log{"first:began:3", "first:moved:3", "first:ended:3"}));

    // A swallower that does not claim lets the touch through.
    log.clear();
    first.claim = false;
    dispatcher.touchesBegan(4, Vec2(10, 10));
    dispatcher.touchesEnded(4, Vec2(10, 10));
    // The first handler declined finger 4, so it gets no ended for it, while the second claimed it
    // and does.
    EXPECT_EQ(log, (Log{"first:began:4", "second:began:4", "second:ended:4"}));
}

TEST(TouchDispatcher, LaterPhasesGoOnlyToClaimersAndFollowEachFinger)
{
    Log log;
    Recorder joystick("joy", log), button("btn", log), bystander("by", log, false);
    TouchDispatcher dispatcher;
    dispatcher.addTargetedDelegate(&bystander, 0, false);
    dispatcher.addTargetedDelegate(&joystick, 0, true);
    // The asking order is now button, joystick, bystander: the lowest number first, then the newer
    // of the two at 0.
    dispatcher.addTargetedDelegate(&button, -1, true);

    button.claim = false;  // finger 0 lands on the joystick only
    dispatcher.touchesBegan(0, Vec2(50, 50));
    button.claim = true;  // finger 1 lands on the button
    // Finger 0 was claimed when it began, so this later refusal does not take it away: its move
    // and cancel below still reach the joystick.
    joystick.claim = false;
    dispatcher.touchesBegan(1, Vec2(700, 50));
    log.clear();

    dispatcher.touchesMoved(0, Vec2(60, 50));
    dispatcher.touchesMoved(1, Vec2(700, 55));
    dispatcher.touchesEnded(1, Vec2(700, 55));
    dispatcher.touchesCancelled(0, Vec2(60, 50));
    EXPECT_EQ(log, (Log{"joy:moved:0", "btn:moved:1", "btn:ended:1", "joy:cancelled:0"}));
    // Both ways of finishing a touch, ended for finger 1 and cancelled for finger 0, must drop it
    // from the active ones.
    EXPECT_EQ(dispatcher.activeTouchCount(), 0u);

    // Phases of a finger that is not down are ignored.
    log.clear();
    dispatcher.touchesMoved(7, Vec2());
    dispatcher.touchesEnded(7, Vec2());
    EXPECT_TRUE(log.empty());
}

TEST(TouchDispatcher, TouchCarriesLocations)
{
    Vec2 start, previous, location;
    TouchDispatcher dispatcher;
    struct Capture : TouchDelegate {
        Vec2 *start, *previous, *location;
        bool onTouchBegan(Touch*) override { return true; }
        void onTouchMoved(Touch* t) override
        {
            *start = t->getStartLocation();
            *previous = t->getPreviousLocation();
            *location = t->getLocation();
        }
    } capture;
    capture.start = &start;
    capture.previous = &previous;
    capture.location = &location;
    dispatcher.addTargetedDelegate(&capture, 0, false);
    dispatcher.touchesBegan(0, Vec2(1, 2));
    dispatcher.touchesMoved(0, Vec2(3, 4));
    // The second move separates the previous point from the start. Each move overwrites the
    // captured values, so the checks see the last one: start still (1, 2), previous (3, 4),
    // location (5, 6).
    dispatcher.touchesMoved(0, Vec2(5, 6));
    EXPECT_EQ(start, Vec2(1, 2));
    EXPECT_EQ(previous, Vec2(3, 4));
    EXPECT_EQ(location, Vec2(5, 6));
}

TEST(TouchDispatcher, RegisteringTwiceUpdatesInsteadOfDuplicating)
{
    Log log;
    Recorder layer("layer", log), other("other", log, false);
    TouchDispatcher dispatcher;
    dispatcher.addTargetedDelegate(&layer, 0, false);
    dispatcher.addTargetedDelegate(&other, 0, false);
    // Changes both settings of an existing registration, priority from 0 to -1 and swallowing from
    // off to on. Had it been ignored, the newer handler at 0 would have been asked first and would
    // show up in the log.
    dispatcher.addTargetedDelegate(&layer, -1, true);
    EXPECT_EQ(dispatcher.delegateCount(), 2u);

    dispatcher.touchesBegan(0, Vec2());
    dispatcher.touchesEnded(0, Vec2());
    // Once each, and the update made it first and swallowing.
    EXPECT_EQ(log, (Log{"layer:began:0", "layer:ended:0"}));
}

TEST(TouchDispatcher, ChangesDuringDispatchWaitUntilItEnds)
{
    Log log;
    Recorder adder("adder", log, false), added("added", log, false), victim("victim", log, false);
    TouchDispatcher dispatcher;
    // Priority 10 places the victim after the adder, so its turn is still to come when it is
    // removed.
    dispatcher.addTargetedDelegate(&victim, 10, false);
    dispatcher.addTargetedDelegate(&adder, 0, false);
    adder.onBegan = [&](Touch*) {
        dispatcher.addTargetedDelegate(&added, -5, false);
        dispatcher.removeDelegate(&victim);
        adder.onBegan = nullptr;
    };

    dispatcher.touchesBegan(0, Vec2());
    // The new handler waits for the next touch; the removed one is not called.
    EXPECT_EQ(log, (Log{"adder:began:0"}));
    EXPECT_TRUE(dispatcher.isRegistered(&added));
    EXPECT_FALSE(dispatcher.isRegistered(&victim));

    log.clear();
    // A fresh touch uses the changed list: the added handler at -5 now comes before the adder at
    // 0.
    dispatcher.touchesBegan(1, Vec2());
    EXPECT_EQ(log, (Log{"added:began:1", "adder:began:1"}));
}

TEST(TouchDispatcher, HandlerThatRemovesItselfStaysAliveUntilItReturns)
{
    Log log;
    bool destroyed = false;
    TouchDispatcher dispatcher;
    auto* handler = new RefRecorder(log, destroyed);
    dispatcher.addTargetedDelegate(handler, 0, false);
    handler->onBegan = [&](Touch*) {
        // The dispatcher must hold on to its reference until the callback returns. If removal
        // dropped it at once, the release on the next line would destroy the handler while its own
        // method is running.
        dispatcher.removeDelegate(handler);
        handler->release();  // the creator's reference: only the dispatcher holds it now
        EXPECT_FALSE(destroyed);
        // Goes through the handler's own member on purpose, so that the object is really used
        // after both references were given up.
        handler->log.push_back("still here");
    };
    dispatcher.touchesBegan(0, Vec2());
    EXPECT_EQ(log, (Log{"ref:began:0", "still here"}));
    // Destruction is due once the dispatch is over, and has happened by the time the call returns.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(dispatcher.delegateCount(), 0u);
}

TEST(TouchDispatcher, RemovedClaimerGetsNoLaterPhases)
{
    Log log;
    Recorder a("a", log);
    TouchDispatcher dispatcher;
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.touchesBegan(0, Vec2());
    // Removal between two phases also ends the claim on finger 0, so the ended that follows
    // reaches nobody.
    dispatcher.removeDelegate(&a);
    dispatcher.touchesEnded(0, Vec2());
    EXPECT_EQ(log, (Log{"a:began:0"}));
}
