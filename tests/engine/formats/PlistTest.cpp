/*
 * Checks reading and writing of property lists as container objects: every scalar is read as text,
 * order is kept, and serialised output is compared with files and programs from outside the
 * engine. A fixture points the shared file utilities at the test files for reading and at a
 * temporary directory for writing, then clears the write fault hook and the autorelease pool after
 * each test. Failures follow one pattern throughout: the call returns null or false, the log names
 * the problem, and a file already in place keeps its bytes.
 */
#include "engine/formats/Plist.h"

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

const std::string kFixtures = std::string(RAVEL_FIXTURES_DIR) + "/plist/";

class PlistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Lets the tests name a fixture by its bare file name, such as "all_types.plist".
        FileUtils::shared().setResourceRoot(kFixtures);
        FileUtils::shared().setSearchPaths({});
        FileUtils::shared().setWritablePath(writable.path());
    }
    void TearDown() override
    {
        // Cleared here as well as in the test that sets it, because a failed ASSERT leaves that
        // test early and later writes would go on failing.
        FileUtils::setWriteFaultHookForTesting(nullptr);
        // Frees the trees that the tests built and read, so no pointer to them may be kept beyond
        // a test.
        AutoreleasePool::current().drain();
    }
    enginetest::FileUtilsState savedFiles;
    TempDir writable;
};

std::string text(const Dictionary* d, const std::string& key)
{
    return d->valueForKey(key)->getString();
}

// A structural comparison that says where two trees differ.
std::string difference(const Ref* a, const Ref* b, const std::string& where = "root")
{
    if (auto* sa = dynamic_cast<const String*>(a)) {
        auto* sb = dynamic_cast<const String*>(b);
        if (!sb) return where + ": text vs other";
        return sa->getString() == sb->getString() ? "" : where + ": '" + sa->getString() + "' vs '" + sb->getString() + "'";
    }
    if (auto* da = dynamic_cast<const Dictionary*>(a)) {
        auto* db = dynamic_cast<const Dictionary*>(b);
        if (!db) return where + ": dict vs other";
        // The key lists are compared in order, so the same keys in another sequence count as a
        // difference.
        if (da->allKeys() != db->allKeys()) return where + ": keys differ";
        for (const auto& e : *da) {
            std::string d = difference(e.second, db->objectForKey(e.first), where + "." + e.first);
            if (!d.empty()) return d;
        }
        return "";
    }
    if (auto* aa = dynamic_cast<const Array*>(a)) {
        auto* ab = dynamic_cast<const Array*>(b);
        // Equal counts are settled before the loop, so the index is valid on both sides.
        if (!ab || aa->count() != ab->count()) return where + ": array vs other";
        for (std::size_t i = 0; i < aa->count(); ++i) {
            std::string d = difference(aa->objectAtIndex(i), ab->objectAtIndex(i), where + "[" + std::to_string(i) + "]");
            if (!d.empty()) return d;
        }
        return "";
    }
    // A kind other than the three above, or a null on the left, ends here even if both sides are
    // alike. The round trip test therefore swaps its integer for text before comparing.
    return where + ": unexpected kind";
}

TEST_F(PlistTest, ReadsEveryTypeAsTextInFileOrder)
{
    Dictionary* d = plist::readDictionary("all_types.plist");
    ASSERT_NE(d, nullptr);
    // A dictionary gives its keys in the order of the file, not sorted: zeta comes first.
    EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"zeta", "count", "padded", "speed", "on", "off", "when", "blob",
                                                      "name", "escaped", "cdata", "blank", "empty", "stage", "list"}));
    // Scalars are kept as text and not as parsed numbers. "012" would lose its zero if it went
    // through an integer, and the two booleans come out as "1" and "0".
    const std::pair<const char*, const char*> expected[] = {
        {"zeta", "first in file"}, {"count", "12"}, {"padded", "012"}, {"speed", "0.5"}, {"on", "1"}, {"off", "0"},
        {"when", "2014-03-09T10:00:00Z"}, {"blob", "AAEC"}, {"name", "触摸屏幕继续"},
        {"escaped", "a < b && \"c\" > 'd'"}, {"cdata", "<raw & kept>"}, {"blank", " "}, {"empty", ""},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(text(d, key), value) << key;
    }
    Dictionary* stage = d->dictionaryForKey("stage");
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->dictionaryForKey("101"), nullptr);
    EXPECT_EQ(text(stage->dictionaryForKey("101"), "layerName"), "第一关");

    auto* list = dynamic_cast<Array*>(d->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    // Stops the test on a wrong count, since the lines below index up to 3.
    ASSERT_EQ(list->count(), 4u);
    EXPECT_EQ(static_cast<String*>(list->objectAtIndex(1))->getString(), "-3");
    EXPECT_NE(dynamic_cast<Array*>(list->objectAtIndex(2)), nullptr);
    EXPECT_NE(dynamic_cast<Dictionary*>(list->objectAtIndex(3)), nullptr);
}

TEST_F(PlistTest, OurOutputMatchesTheUsualToolsByteForByte)
{
    // catalogue.plist was written by Python's plistlib.
    std::string original;
    ASSERT_TRUE(FileUtils::shared().getContents("catalogue.plist", original));
    Dictionary* d = plist::parseDictionary(original, "catalogue.plist");
    ASSERT_NE(d, nullptr);
    // Byte equality covers header, indentation, escaping and key order at once. It can hold only
    // for a file whose scalars are strings, because an integer is read as text and would be
    // written back as a string.
    EXPECT_EQ(plist::serialize(d), original);
}

// Gathers the cases that a writer gets wrong most easily: markup characters in a value and in a
// key, non-ASCII text, an empty string, empty containers, and containers inside a list.
Dictionary* everyWritableType()
{
    Dictionary* root = Dictionary::create();
    root->setObject(String::create("a < b && \"quoted\" 'single' > c"), "markup");
    root->setObject(String::create("中文 触摸屏幕继续"), "键<&>");
    root->setObject(String::create(""), "empty");
    // XML readers turn a plain carriage return and line feed into a single line feed, so the
    // carriage return survives only if the writer escapes it.
    root->setObject(String::create("  spaced  \n line\r\n"), "whitespace");
    root->setObject(Integer::create(-42), "integer");
    Array* list = Array::create();
    list->addObject(String::create("0.5"));
    list->addObject(Dictionary::create());
    list->addObject(Array::create());
    Dictionary* inner = Dictionary::create();
    inner->setObject(String::create("1"), "x");
    list->addObject(inner);
    root->setObject(list, "list");
    // This key would come first in sorted output, so finding it last shows that the order of
    // insertion is kept.
    root->setObject(String::create("last"), "0");
    return root;
}

TEST_F(PlistTest, RoundTripKeepsEveryTypeOrderAndText)
{
    Dictionary* original = everyWritableType();
    const std::string path = writable.file("round.plist");
    ASSERT_TRUE(plist::write(original, path));

    Dictionary* back = plist::readDictionary(path);
    ASSERT_NE(back, nullptr);
    // The integer comes back as its text, like every scalar.
    EXPECT_EQ(text(back, "integer"), "-42");
    // Replacing a value must leave the key in its place, since the comparison that follows also
    // checks the order of keys.
    original->setObject(String::create("-42"), "integer");
    EXPECT_EQ(difference(original, back), "");
    EXPECT_EQ(plist::serialize(back), plist::serialize(original));
}

TEST_F(PlistTest, PythonPlistlibReadsWhatWeWrite)
{
    // The command imports the module and does nothing else; a non-zero status means that it cannot
    // run here, and the test is skipped, not failed.
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 with plistlib is not installed; cannot cross-check our output";
    }
    const std::string path = writable.file("for_python.plist");
    ASSERT_TRUE(plist::write(everyWritableType(), path));

    // Python prints the tree back as one line of JSON (keys in file order).
    const std::string command = "python3 -c 'import json,plistlib,sys; "
                                "print(json.dumps(plistlib.load(open(sys.argv[1],\"rb\")), ensure_ascii=True))' " +
                                path + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    // Each call returns at most 511 characters, so a longer line arrives in pieces that are joined
    // here.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    // Waits for Python to finish and gives its exit status, which is 0 only if it could load the
    // file and print it.
    EXPECT_EQ(::pclose(pipe), 0) << output;
    // The kinds show in the JSON: the integer appears as a bare -42, while the text 0.5 stays in
    // quotes.
    EXPECT_EQ(output,
              "{\"markup\": \"a < b && \\\"quoted\\\" 'single' > c\", "
              "\"\\u952e<&>\": \"\\u4e2d\\u6587 \\u89e6\\u6478\\u5c4f\\u5e55\\u7ee7\\u7eed\", "
              "\"empty\": \"\", \"whitespace\": \"  spaced  \\n line\\r\\n\", \"integer\": -42, "
              "\"list\": [\"0.5\", {}, [], {\"x\": \"1\"}], \"0\": \"last\"}\n");
}

TEST_F(PlistTest, AnInterruptedWriteLeavesTheOldFile)
{
    const std::string path = writable.file("save.plist");
    Dictionary* before = Dictionary::create();
    before->setObject(String::create("100"), "coin");
    ASSERT_TRUE(plist::write(before, path));
    // Taken before the failing write, so the later check compares bytes and not just the value of
    // one key.
    const std::string oldBytes = writable.read("save.plist");

    // Returning false makes the next write fail, as a full disk or a crash might, before the old
    // file is replaced.
    FileUtils::setWriteFaultHookForTesting([](const std::string&) { return false; });
    Dictionary* after = Dictionary::create();
    after->setObject(String::create("999"), "coin");
    LogCapture log;
    EXPECT_FALSE(plist::write(after, path));
    EXPECT_TRUE(log.contains("save.plist"));
    FileUtils::setWriteFaultHookForTesting(nullptr);

    EXPECT_EQ(writable.read("save.plist"), oldBytes);
    Dictionary* reread = plist::readDictionary(path);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(text(reread, "coin"), "100");
}

// Depth counts the arrays and not the enclosing plist element: nested(2) holds one array inside
// another, in a single root.
std::string nested(int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return "<plist version=\"1.0\">" + s + "</plist>";
}

TEST_F(PlistTest, MalformedDocumentsAreRefusedWithOneLineNamingTheProblem)
{
    // Each document breaks one rule, paired with the words that the log line must contain. Only a
    // fragment is compared, so the rest of the message can be reworded freely.
    const struct {
        const char* label;
        std::string document;
        const char* problem;
    } cases[] = {
        {"not xml", "this is not xml", "malformed XML"},
        {"truncated", "<plist><dict><key>a</key><string>b</str", "malformed XML"},
        {"empty file", "", "malformed XML"},
        {"binary", std::string("bplist00\xd1\x01\x02Qa\x08\x0b\x00", 14), "a binary property list"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "key 'a' has no value"},
        {"two keys in a row", "<plist><dict><key>a</key><key>b</key><string/></dict></plist>", "key 'a' has no value"},
        {"value without key", "<plist><dict><string>v</string></dict></plist>", "where a <key> should be"},
        {"unknown element", "<plist><dict><key>a</key><banana/></dict></plist>", "unknown element <banana>"},
        {"element inside a string", "<plist><string>a<b/></string></plist>", "may not hold <b>"},
        {"stray text in a dict", "<plist><dict>junk<key>a</key><string/></dict></plist>", "text between"},
        {"empty plist", "<plist version=\"1.0\"></plist>", "holds no value"},
        {"two roots", "<plist><dict/><dict/></plist>", "more than one value"},
        {"content in true", "<plist><true>yes</true></plist>", "must be empty"},
        {"too deep", nested(plist::kMaxDepth + 1), "nesting deeper than 256"},
    };
    for (const auto& c : cases) {
        // Created anew for each case, so the count starts from zero every time.
        LogCapture log;
        EXPECT_EQ(plist::parse(c.document, "bad.plist"), nullptr) << c.label;
        ASSERT_EQ(log.count(), 1u) << c.label;
        EXPECT_NE(log.lines()[0].find("bad.plist"), std::string::npos) << c.label << ": " << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.problem), std::string::npos) << c.label << ": " << log.lines()[0];
    }
    // The exact limit is still accepted; the table holds the document that is one level deeper and
    // refused.
    EXPECT_NE(plist::parse(nested(plist::kMaxDepth), "deep.plist"), nullptr);
}

TEST_F(PlistTest, ParseErrorsCarryTheOffset)
{
    LogCapture log;
    // Counting from 0, <plist> takes 7 bytes, <dict> 6, <key> 5, the letter 1 and </key> 6. That
    // makes 25, which is where the "<" of the unknown element stands, so its name starts at 26.
    EXPECT_EQ(plist::parse("<plist><dict><key>a</key><zz/></dict></plist>", "o.plist"), nullptr);
    ASSERT_EQ(log.count(), 1u);
    // The offset is where the element's name starts, just after its "<".
    EXPECT_NE(log.lines()[0].find("offset 26"), std::string::npos) << log.lines()[0];
}

TEST_F(PlistTest, MissingWrongRootAndOversizedFilesGiveNullAndOneLine)
{
    const struct {
        const char* label;
        // The readers return pointers to different types; void* lets one table hold them all, as
        // only null matters here.
        std::function<void*()> read;
    } cases[] = {
        {"missing", [] { return static_cast<void*>(plist::readDictionary("no_such.plist")); }},
        {"array root", [] { return static_cast<void*>(plist::parseDictionary("<plist><array/></plist>", "a.plist")); }},
        {"dict root", [] { return static_cast<void*>(plist::readArray("all_types.plist")); }},
        {"oversized", [] { return static_cast<void*>(plist::parse(std::string(plist::kMaxDocumentBytes + 1, ' '), "huge.plist")); }},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(c.read(), nullptr) << c.label;
        // Exactly one line: a refusal must not be silent, and it must not be reported again by an
        // outer layer.
        EXPECT_EQ(log.count(), 1u) << c.label;
    }
}

TEST_F(PlistTest, WritingWhatAPropertyListCannotHoldFailsWithoutTouchingTheFile)
{
    const std::string path = writable.file("keep.plist");
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "old"));
    Dictionary* cyclic = Dictionary::create();
    // The dictionary holds itself, so a writer that simply followed its children would never
    // finish.
    cyclic->setObject(cyclic, "self");
    // Two keys that would be equal if the control character were dropped.
    Dictionary* control = Dictionary::create();
    // XML 1.0 has no way to write this character, not even as a reference, so the key has to be
    // refused.
    control->setObject(String::create("a"), "key\x01");
    control->setObject(String::create("b"), "key");
    LogCapture log;
    EXPECT_FALSE(plist::write(cyclic, path));
    EXPECT_FALSE(plist::write(nullptr, path));
    EXPECT_FALSE(plist::write(control, path));
    // The message gives the code of the character, because the character itself would be invisible
    // in a log.
    EXPECT_TRUE(log.contains("0x01"));
    // The three refusals, for a cycle, a null root and a forbidden character, must all come before
    // the file is replaced.
    EXPECT_EQ(writable.read("keep.plist"), "old");
    cyclic->removeAllObjects();  // break the cycle so it can be freed
}

} // namespace
