/*
 * Checks a read-only view of a property list against the container objects that the other parser
 * builds from the same document. A recursive comparison walks both trees in step and returns the
 * path of the first mismatch, or an empty string. Further tests cover how pieces of text are
 * joined, input in another encoding, repeated keys, and refused documents, which must leave an
 * empty root and a single log line. Tests that build containers drain the autorelease pool last,
 * after the final use of those objects.
 */
#include "engine/formats/PlistDocument.h"

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/formats/Plist.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using enginetest::LogCapture;

namespace {

const std::string kAllTypes = std::string(RAVEL_FIXTURES_DIR) + "/plist/all_types.plist";

std::string fileBytes(const std::string& path)
{
    std::string bytes;
    // A failed read is recorded as a failure but does not stop the test, so the caller goes on
    // with whatever bytes were read.
    EXPECT_TRUE(FileUtils::readFile(path, bytes, plist::kMaxDocumentBytes)) << path;
    return bytes;
}

// Where the view and the containers built from the same bytes differ, or
// empty; every text must also end in a terminating zero, as number readers
// rely on.
std::string difference(const plist::Value& view, const Ref* built, const std::string& where)
{
    if (const auto* text = dynamic_cast<const String*>(built)) {
        if (!view.isText()) return where + ": not a text in the view";
        if (view.text() != text->getString()) return where + ": '" + std::string(view.text()) + "'";
        if (view.text().data()[view.text().size()] != '\0') return where + ": text not terminated";
        return "";
    }
    if (const auto* dict = dynamic_cast<const Dictionary*>(built)) {
        // The view counts each pair as written, so a document with a repeated key would already
        // differ here. Equal sizes also keep the second iterator below from running past its end.
        if (!view.isDict() || view.size() != dict->count()) return where + ": not the same dictionary";
        auto entry = dict->begin();
        for (const plist::Value::Entry& pair : view) {
            if (pair.key != entry->first) return where + ": key '" + std::string(pair.key) + "' out of order";
            // The path grows with each level, so a mismatch deep in the tree is reported as, say,
            // root.stage.101.layerName.
            const std::string inner = difference(pair.value, entry->second, where + "." + entry->first);
            if (!inner.empty()) return inner;
            ++entry;
        }
        return "";
    }
    // What is neither text nor dictionary has to be an array. A null pointer also ends up here,
    // because the casts of it give null, and is reported as a mismatch.
    const auto* array = dynamic_cast<const Array*>(built);
    if (!array || !view.isArray() || view.size() != array->count()) return where + ": not the same array";
    std::size_t index = 0;
    for (const plist::Value::Entry& item : view) {
        // Array items come in the same entry type as dictionary pairs, so their key has to stay
        // empty.
        if (!item.key.empty()) return where + ": an array item has a key";
        const std::string inner = difference(item.value, array->objectAtIndex(index), where + "[" + std::to_string(index) + "]");
        if (!inner.empty()) return inner;
        ++index;
    }
    return "";
}

TEST(PlistDocumentTest, ViewHoldsWhatTheContainersHoldInFileOrder)
{
    const std::string bytes = fileBytes(kAllTypes);
    plist::Document document;
    ASSERT_TRUE(document.loadDictionary(bytes, kAllTypes));
    Ref* built = plist::parse(bytes, kAllTypes);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(difference(document.root(), built, "root"), "");
    // Lookups: nested, absent, and a scalar asked for its entries.
    EXPECT_EQ(document.root().find("stage").find("101").find("layerName").text(), "第一关");
    // An absent key gives an empty value, not an error: it tests as false, and asking it for its
    // text gives an empty string. Lookups can therefore be chained without a check at every step.
    EXPECT_FALSE(document.root().find("no such key"));
    EXPECT_EQ(document.root().find("no such key").text(), "");
    EXPECT_EQ(document.root().find("count").size(), 0u);
    // A scalar's range is empty, so a loop over it runs zero times.
    EXPECT_FALSE(document.root().find("count").begin() != document.root().find("count").end());
    AutoreleasePool::current().drain();
}

// Texts around comments, instructions and CDATA read as written, the
// whitespace rule included: blank text is kept only as an element's whole
// content.
TEST(PlistDocumentTest, TextsAroundCommentsAndCdataReadAsWritten)
{
    // A comment, instruction or CDATA section cuts the text into pieces. In the first case the
    // piece after the comment is a lone space and is dropped, while in the third nothing else is
    // there and it stays. The piece "&lt; " is not blank and keeps its space, and a space written
    // as &#32; is kept as well.
    const std::pair<const char*, const char*> cases[] = {
        {"<string>a<!--c--> </string>", "a"},
        {"<string>a<?p?> </string>", "a"},
        {"<string><!--c--> </string>", " "},
        {"<string> </string>", " "},
        {"<string>a<!--c-->b</string>", "ab"},
        {"<string>a<![CDATA[b]]> </string>", "ab"},
        {"<string><![CDATA[<x>]]>&amp;y</string>", "<x>&y"},
        {"<string>a&amp;<!--c-->&lt; </string>", "a&< "},
        {"<string>a<!--c-->&#32;</string>", "a "},
    };
    for (const auto& [xml, text] : cases) {
        // Each text is read without a declaration, with one, and with a UTF-8 byte order mark
        // before it; the result must not depend on that.
        for (const char* prolog : {"", "<?xml version=\"1.0\"?>", "\xEF\xBB\xBF<?xml version=\"1.0\"?>"}) {
            plist::Document document;
            // The joined string is a temporary that is gone after this statement, so the texts
            // read below must be held by the document itself.
            ASSERT_TRUE(document.load(prolog + std::string("<plist>") + xml + "</plist>", "texts.plist")) << xml;
            EXPECT_EQ(document.root().text(), text) << prolog << xml;
            EXPECT_EQ(document.root().text().data()[document.root().text().size()], '\0') << xml;
        }
    }
}

// Bytes in another encoding are converted into a buffer of the parser's own,
// which the view's texts then point into: they must outlive the load.
TEST(PlistDocumentTest, ConvertedEncodingReadsAsTheUtf8Form)
{
    const std::string body = "<plist><dict><key>name</key><string>caf%</string>"
                             "<key>list</key><array><integer>7</integer></array></dict></plist>";
    std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body;
    std::string utf8 = body;
    // The same letter takes one byte in Latin-1 and two in UTF-8, so the converted text is longer
    // than its source and everything after it shifts. The list that follows shows whether later
    // texts are still found.
    latin1.replace(latin1.find('%'), 1, "\xE9");
    utf8.replace(utf8.find('%'), 1, "\xC3\xA9");
    plist::Document document;
    ASSERT_TRUE(document.loadDictionary(latin1, "latin1.plist"));
    Ref* built = plist::parse(utf8, "utf8.plist");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(difference(document.root(), built, "root"), "");
    EXPECT_EQ(document.root().find("name").text(), "caf\xC3\xA9");
    AutoreleasePool::current().drain();
}

TEST(PlistDocumentTest, KeyWrittenTwiceFindsItsLastValueAsAContainerKeepsIt)
{
    plist::Document document;
    ASSERT_TRUE(document.loadDictionary(
        "<plist><dict><key>a</key><string>1</string><key>b</key><dict/><key>a</key><string>2</string></dict></plist>",
        "twice.plist"));
    // All three pairs stay in the view, the repeated key included; only the lookup settles on the
    // last one.
    EXPECT_EQ(document.root().size(), 3u);
    EXPECT_EQ(document.root().find("a").text(), "2");
    EXPECT_TRUE(document.root().find("b").isDict());
}

TEST(PlistDocumentTest, RefusedDocumentLeavesTheViewEmptyWithOneLine)
{
    const struct {
        const char* label;
        const char* bytes;
        const char* problem;
    } cases[] = {
        {"malformed", "<plist><dict><key>a</key>", "malformed XML"},
        {"not a plist", "<plist><dict><key>a</key><banana/></dict></plist>", "unknown element <banana>"},
        {"array root", "<plist><array/></plist>", "the root value is not a <dict>"},
    };
    for (const auto& c : cases) {
        plist::Document document;
        // Something valid is loaded first, so that an empty root afterwards proves that the
        // refused load cleared it.
        ASSERT_TRUE(document.loadDictionary("<plist><dict><key>k</key><string>v</string></dict></plist>", "good.plist"));
        // Started after the good load, so the count covers the refused one alone.
        LogCapture log;
        EXPECT_FALSE(document.loadDictionary(c.bytes, "bad.plist")) << c.label;
        EXPECT_FALSE(document.root()) << c.label;
        // Stops the test here if the count is wrong, because the next checks read the first line.
        ASSERT_EQ(log.count(), 1u) << c.label;
        EXPECT_NE(log.lines()[0].find("bad.plist"), std::string::npos) << c.label << ": " << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.problem), std::string::npos) << c.label << ": " << log.lines()[0];
    }
    plist::Document arrayRoot;
    // The array root refused in the table is fine for the general load; only the dictionary form
    // insists on the root's kind.
    EXPECT_TRUE(arrayRoot.load("<plist><array><true/></array></plist>", "list.plist"));
    EXPECT_TRUE(arrayRoot.root().isArray());
}

} // namespace
