/*
 * Pins down how the string-keyed dictionary orders, looks up, replaces and releases its entries,
 * and how String reads as a number. Values built with create() belong to the autorelease pool, so
 * the tests drain it before looking at reference counts and again at the end. The last test uses
 * make() and adoptObject() instead, where the caller's reference passes to the container and the
 * pool stays out of it.
 */
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Dictionary, IteratesInInsertionOrderAndReplacingKeepsThePosition)
{
    Dictionary* d = Dictionary::create();
    for (const char* key : {"3", "0", "5", "1"}) {
        d->setObject(String::create(std::string("v") + key), key);
    }
    // Replacing must not move the key to the end, so "0" is expected in second place below.
    d->setObject(String::create("again"), "0");
    std::vector<std::string> keys;
    for (const auto& [key, value] : *d) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"3", "0", "5", "1"}));
    EXPECT_EQ(d->valueForKey("0")->getString(), "again");
    d->removeObjectForKey("0");
    EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"3", "5", "1"}));
    EXPECT_EQ(d->valueForKey("5")->getString(), "v5");
    AutoreleasePool::current().drain();
}

TEST(Dictionary, MissingKeyReadsAsEmptyTextAndZero)
{
    Dictionary* d = Dictionary::create();
    d->setObject(Integer::create(4), "notText");
    EXPECT_EQ(d->objectForKey("absent"), nullptr);
    // The lookup result is used without a null check: valueForKey gives an empty text for an
    // absent key, where objectForKey gives null.
    EXPECT_EQ(d->valueForKey("absent")->getString(), "");
    EXPECT_EQ(d->valueForKey("absent")->intValue(), 0);
    // The stored Integer is not converted to "4"; a value that is not text reads as empty.
    EXPECT_EQ(d->valueForKey("notText")->getString(), "");
    AutoreleasePool::current().drain();
}

TEST(Dictionary, HoldsAReferenceToEachValue)
{
    Dictionary* d = Dictionary::create();
    // Without this reference the drain below would destroy the dictionary along with the pool's
    // other objects.
    d->retain();
    String* s = String::create("x");
    d->setObject(s, "k");
    AutoreleasePool::current().drain();
    // The pool has let go of its reference, so the one left is the dictionary's.
    EXPECT_EQ(s->getReferenceCount(), 1u);
    // Keeps the string alive past its replacement: the count goes to 2, and back to 1 when the
    // dictionary drops the old value.
    s->retain();
    d->setObject(String::create("y"), "k");
    EXPECT_EQ(s->getReferenceCount(), 1u);
    s->release();
    d->release();
    AutoreleasePool::current().drain();
}

TEST(String, IntValueReadsTheLeadingNumber)
{
    struct Case { const char* text; int value; };
    // Parsing skips leading blanks and stops at the first character that is no part of an integer,
    // so "0.5" gives 0. A number too large for int is clamped to 2147483647.
    for (const Case& c : {Case{"12", 12}, Case{"12abc", 12}, Case{"-7", -7}, Case{"abc", 0},
                          Case{"", 0}, Case{" 5", 5}, Case{"0.5", 0}, Case{"99999999999", 2147483647}}) {
        EXPECT_EQ(String::create(c.text)->intValue(), c.value) << c.text;
    }
    EXPECT_FLOAT_EQ(String::create("0.5")->floatValue(), 0.5f);
    AutoreleasePool::current().drain();
}

TEST(Dictionary, LargeDictionariesFindReplaceAndRemoveEveryKey)
{
    // Past a handful of entries lookups go through a hash index; it must
    // follow inserts, replacements and removals (which shift positions).
    Dictionary* d = Dictionary::create();
    const int count = 300;
    for (int i = 0; i < count; ++i) {
        d->setObject(String::create("v" + std::to_string(i)), std::to_string(i));
    }
    d->setObject(String::create("again"), "7");
    // Removes 0, 3, ... 297, which is 100 of the 300 keys. Key 7 is not among them, so its
    // replaced value can still be checked.
    for (int i = 0; i < count; i += 3) {
        d->removeObjectForKey(std::to_string(i));
    }
    EXPECT_EQ(d->count(), static_cast<std::size_t>(count - count / 3));
    for (int i = 0; i < count; ++i) {
        const std::string key = std::to_string(i);
        if (i % 3 == 0) {
            EXPECT_FALSE(d->hasKey(key)) << key;
        } else {
            EXPECT_EQ(d->valueForKey(key)->getString(), i == 7 ? "again" : "v" + key) << key;
        }
    }
    EXPECT_EQ(d->allKeys().front(), "1");
    EXPECT_EQ(d->objectForKey("01"), nullptr);  // no prefix or number matching
    AutoreleasePool::current().drain();
}

TEST(Dictionary, ReservedRoomIsIndexedFromTheFirstEntry)
{
    // A reader sizes a dictionary before filling it: a key that comes again
    // replaces its value in place, small or large, kept entries included.
    for (const std::size_t room : {std::size_t{4}, std::size_t{40}}) {
        Dictionary* d = Dictionary::create();
        d->setObject(String::create("kept"), "first");
        d->reserve(room);
        for (int i = 0; i < 30; ++i) {
            // The 30 rounds use 20 keys, so k0 to k9 are set twice: k3 gets v3 and then v23, while
            // k15 keeps v15. With "first" that makes 21 entries.
            d->setObject(String::create("v" + std::to_string(i)), "k" + std::to_string(i % 20));
        }
        d->setObject(String::create("again"), "first");
        ASSERT_EQ(d->count(), 21u) << room;
        EXPECT_EQ(d->allKeys().front(), "first");
        EXPECT_EQ(d->allKeys()[1], "k0");
        EXPECT_EQ(d->valueForKey("first")->getString(), "again");
        EXPECT_EQ(d->valueForKey("k3")->getString(), "v23") << room;
        EXPECT_EQ(d->valueForKey("k15")->getString(), "v15") << room;
        EXPECT_FALSE(d->hasKey("k20"));
    }
    AutoreleasePool::current().drain();
}

TEST(Dictionary, AdoptedValuesAreReleasedOnceWithTheirHolder)
{
    Dictionary* d = Dictionary::make();
    Array* list = Array::make();
    String* text = String::make("x");
    // The count is now 2: one reference goes to the list, the other lets the test read the object
    // after the list is gone.
    text->retain();  // the test's own look at it
    list->adoptObject(text);
    d->adoptObject(list, "list");
    String* replaced = String::make("y");
    replaced->retain();
    d->adoptObject(replaced, "k");
    // Replacing "k" must release the adopted "y" exactly once, which leaves the test's own
    // reference.
    d->adoptObject(String::make("z"), "k");
    EXPECT_EQ(replaced->getReferenceCount(), 1u);
    EXPECT_EQ(d->valueForKey("k")->getString(), "z");
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
    d->release();
    EXPECT_EQ(text->getReferenceCount(), 1u);
    text->release();
    replaced->release();
}
