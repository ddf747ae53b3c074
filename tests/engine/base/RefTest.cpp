/*
 * Covers reference counting through the autorelease pool and Array, the inclusive edges of Rect,
 * and the non-fatal assert. Lifetimes are observed through a small counted object whose destructor
 * adds to the test's own counter.
 */
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Tracked : Ref {
    explicit Tracked(int* deaths) : deaths(deaths) {}
    ~Tracked() override { ++*deaths; }
    int* deaths;
};
} // namespace

TEST(Ref, AutoreleasedObjectDiesWhenThePoolDrainsUnlessRetained)
{
    int deaths = 0;
    auto* kept = new Tracked(&deaths);
    kept->autorelease();
    // Two references now exist; the drain takes the pool's, so this object survives while the
    // unretained one dies.
    kept->retain();
    (new Tracked(&deaths))->autorelease();
    AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 1);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Array, RetainsWhatItHoldsAndReleasesOnRemoval)
{
    int deaths = 0;
    Array* a = Array::create();
    auto* t = new Tracked(&deaths);
    a->addObject(t);
    // Gives up the creating reference, which leaves the array as sole owner; removal then destroys
    // the object.
    t->release();
    EXPECT_EQ(a->count(), 1u);
    EXPECT_EQ(a->objectAtIndex(5), nullptr);
    a->removeObject(t);
    EXPECT_EQ(deaths, 1);
    AutoreleasePool::current().drain();
}

TEST(Rect, EdgesAreInclusive)
{
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint(Vec2(10, 10)));
    EXPECT_FALSE(r.containsPoint(Vec2(10.01f, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 0, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(10.5f, 0, 5, 5)));
}

TEST(Log, AssertLogsTwoLinesAndCarriesOn)
{
    std::vector<std::string> lines;
    LogSink old = setLogSink([&](const std::string& l) { lines.push_back(l); });
    ENGINE_ASSERT(1 == 2, "numbers differ");
    setLogSink(old);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Assert failed: numbers differ");
    // TestBody is the method that googletest generates around each test's code.
    EXPECT_NE(lines[1].find("tests/engine/base/RefTest.cpp function:TestBody line:"), std::string::npos) << lines[1];
}
