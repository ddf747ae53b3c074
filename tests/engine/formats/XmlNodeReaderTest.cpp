#include "engine/formats/plist/XmlNodeReader.h"

#include "engine/formats/Plist.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

using engine::plist::XmlNode;
using engine::plist::XmlNodeReader;

namespace {

const std::string kResources = std::string(RAVEL_FIXTURES_DIR) + "/../../Resources/";

// The same text where it lies in the document; a missing text reads as ""
// either way.
bool sameText(const char* a, const char* b)
{
    return a == b || (*a == '\0' && *b == '\0');
}

// Walks the tree with both readers side by side; the first node where they
// answer differently, or empty. Counts the nodes seen.
std::string difference(XmlNode node, const std::string& where, std::size_t& nodes)
{
    const XmlNodeReader& direct = XmlNodeReader::shared();
    const XmlNodeReader& library = XmlNodeReader::libraryCalls();
    for (; !node.isNull(); node = direct.nextSibling(node)) {
        ++nodes;
        const std::string at = where + "/" + library.name(node);
        if (!sameText(direct.name(node), library.name(node))) return at + ": name";
        if (!sameText(direct.value(node), library.value(node))) return at + ": value";
        const XmlNode child = direct.firstChild(node);
        if (child.handle() != library.firstChild(node).handle()) return at + ": first child";
        if (direct.nextSibling(node).handle() != library.nextSibling(node).handle()) return at + ": next sibling";
        const std::string inner = difference(child, at, nodes);
        if (!inner.empty()) return inner;
    }
    return "";
}

// The option sets the property-list parse uses, with and without text
// embedded in its element.
const unsigned kOptionSets[] = {
    pugi::parse_cdata | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata,
    pugi::parse_default | pugi::parse_ws_pcdata_single,
    pugi::parse_full,
};

} // namespace

// The probe must find the fields in the library this project builds
// against; losing that (a new pugixml) costs the catalogue load its speed.
TEST(XmlNodeReaderTest, ProbeFindsTheFieldsInThisBuildOfTheLibrary)
{
    EXPECT_TRUE(XmlNodeReader::shared().readsDirectly());
    EXPECT_FALSE(XmlNodeReader::libraryCalls().readsDirectly());
}

TEST(XmlNodeReaderTest, DirectReadsAnswerAsTheLibraryOnEveryShippedPropertyList)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kResources)) {
        if (entry.path().extension() == ".plist") files.push_back(entry.path().string());
    }
    ASSERT_GT(files.size(), 20u);
    for (const std::string& path : files) {
        std::string bytes;
        ASSERT_TRUE(engine::FileUtils::readFile(path, bytes, engine::plist::kMaxDocumentBytes)) << path;
        for (const unsigned options : kOptionSets) {
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_buffer(bytes.data(), bytes.size(), options)) << path;
            std::size_t nodes = 0;
            EXPECT_EQ(difference(XmlNode(doc), "", nodes), "") << path << " with options " << options;
            EXPECT_GT(nodes, 3u) << path;
        }
    }
}

// Comments, instructions, CDATA, mixed text, attributes, empty elements
// and null handles: every kind of node the walk can meet.
TEST(XmlNodeReaderTest, DirectReadsAnswerAsTheLibraryOnEveryKindOfNode)
{
    const char* kMixed =
        "<?xml version=\"1.0\"?><!DOCTYPE plist><!-- c --><plist version=\"1.0\"><dict><key>a</key>"
        "<string> </string><key>b</key><string>x<![CDATA[<y>]]>z<!-- in --></string><?pi data?>"
        "<key>c</key><true/><array><integer>1</integer>text<real/></array></dict></plist>";
    for (const unsigned options : kOptionSets) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(kMixed, options));
        std::size_t nodes = 0;
        EXPECT_EQ(difference(XmlNode(doc), "", nodes), "") << "options " << options;
    }
    const XmlNodeReader& direct = XmlNodeReader::shared();
    EXPECT_STREQ(direct.name(XmlNode()), "");
    EXPECT_STREQ(direct.value(XmlNode()), "");
    EXPECT_TRUE(direct.firstChild(XmlNode()).isNull());
    EXPECT_TRUE(direct.nextSibling(XmlNode()).isNull());
}
