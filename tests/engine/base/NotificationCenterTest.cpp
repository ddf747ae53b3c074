/*
 * Exercises the shared notification center: who hears a post, how observers are dropped by owner,
 * and what happens when the list changes in the middle of a post. Callbacks capture test locals by
 * reference and the center outlives each test, so the observers must be removed before a test
 * returns.
 */
#include "engine/base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(NotificationCenter, PostReachesObserversOfTheNameAndAScreenLeavingDropsAllOfItsOwn)
{
    NotificationCenter& center = NotificationCenter::shared();
    // The center is shared with other code in the process, so the end check compares with this
    // count instead of zero.
    const std::size_t before = center.observerCount();
    std::vector<std::string> heard;
    // Just the addresses of these integers matter: they identify the owners.
    int screen = 0;
    int other = 0;
    center.addObserver(&screen, "event_come_to_foreground", [&](Ref*) { heard.push_back("screen:foreground"); });
    center.addObserver(&screen, "event_other", [&](Ref*) { heard.push_back("screen:other"); });
    center.addObserver(&other, "event_come_to_foreground", [&](Ref*) { heard.push_back("other:foreground"); });

    center.postNotification("event_come_to_foreground");
    // Observers are called in the order they were added, and "event_other" stays silent.
    EXPECT_EQ(heard, (std::vector<std::string>{"screen:foreground", "other:foreground"}));

    // What a screen does in its exit handler.
    center.removeAllObservers(&screen);
    heard.clear();
    center.postNotification("event_come_to_foreground");
    center.postNotification("event_other");
    EXPECT_EQ(heard, (std::vector<std::string>{"other:foreground"}));

    center.removeAllObservers(&other);
    center.removeAllObservers(&other);  // nothing left: a no-op
    EXPECT_EQ(center.observerCount(), before);
}

TEST(NotificationCenter, ObserversChangedDuringAPostTakeEffectFromTheNextOne)
{
    NotificationCenter& center = NotificationCenter::shared();
    int first = 0;
    int second = 0;
    int late = 0;
    int calls[3] = {0, 0, 0};
    // The first observer removes itself and the second, and adds a third.
    center.addObserver(&first, "event", [&](Ref*) {
        ++calls[0];
        // The callback removes its own registration while it is still running, so the center must
        // cope with that during a post.
        center.removeAllObservers(&first);
        center.removeAllObservers(&second);
        center.addObserver(&late, "event", [&](Ref*) { ++calls[2]; });
    });
    center.addObserver(&second, "event", [&](Ref*) { ++calls[1]; });

    center.postNotification("event");
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[1], 0) << "removed earlier in the same post";
    EXPECT_EQ(calls[2], 0) << "added during the post";

    center.postNotification("event");
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[2], 1);
    center.removeAllObservers(&late);
}
