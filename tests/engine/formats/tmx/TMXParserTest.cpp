/*
 * These tests turn TMX map text into TMXMapInfo objects and check the tiles, tilesets, properties
 * and objects that come out. Maps come from two sources: fixture files on disk, and small XML
 * strings put together by the helpers, which also compress and base64-encode tile data so that
 * valid and broken payloads can be built in place. Refusals are observed through a temporary log
 * sink, because parseMap reports a bad map as a null result plus a log line. The tests hold raw
 * map pointers and release nothing themselves; the fixture drains the autorelease pool after each
 * test body.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/formats/tmx/TMXMapInfo.h"
#include "engine/formats/tmx/TMXParser.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace engine;

namespace {

const std::string kFixtures = std::string(RAVEL_FIXTURES_DIR) + "/tmx/";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error here, so a missing fixture first shows up as a failed null check on the
// parsed map.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects log lines for the lifetime of the object.
struct LogCapture {
    std::vector<std::string> lines;
    // The sink that was in force before, put back by the destructor so that later tests log as
    // usual and nested captures unwind in order.
    LogSink previous;
    // The sink captures this, so the object must stay at its address for as long as the sink is
    // installed. Copying or moving it would leave the sink writing to the first object.
    LogCapture() { previous = setLogSink([this](const std::string& line) { lines.push_back(line); }); }
    ~LogCapture() { setLogSink(previous); }
};

// Wraps layer XML in a complete map whose one tileset covers GIDs 1 to 4 (firstgid 1, tilecount
// 4). The caller's attributes replace the default 2 by 2 size altogether, so a caller that passes
// any must include width and height.
std::string smallMap(const std::string& layers, const std::string& mapAttributes = "width=\"2\" height=\"2\"")
{
    // The default orientation is added only when the caller gives none; two orientation attributes
    // on one element would be malformed XML and would hide the problem a case wants to provoke.
    const std::string orientation =
        mapAttributes.find("orientation") == std::string::npos ? "orientation=\"orthogonal\" " : "";
    return "<map version=\"1.10\" " + orientation + mapAttributes +
           " tilewidth=\"8\" tileheight=\"8\">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" columns=\"2\">"
           "<image source=\"t.png\" width=\"16\" height=\"16\"/></tileset>" +
           layers + "</map>";
}

// The layer has 2 by 2 cells, so good data holds exactly four GIDs, or 16 bytes in the binary
// encodings at 4 bytes per GID.
std::string layerWith(const std::string& data)
{
    return "<layer name=\"l\" width=\"2\" height=\"2\">" + data + "</layer>";
}

// Declared ahead of its definition because both compression helpers below call it.
std::string base64(const std::string& packed);

std::string zlibBase64(const std::string& bytes)
{
    // compressBound gives the worst-case size, so the buffer cannot be too small. compress then
    // overwrites size with the number of bytes really written, and the resize cuts off the unused
    // tail, which would otherwise be encoded as extra payload.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
             static_cast<uLong>(bytes.size()));
    packed.resize(size);
    return base64(packed);
}

std::string zstdBase64(const std::string& bytes)
{
    std::string packed(ZSTD_compressBound(bytes.size()), '\0');
    // The argument is evaluated before resize acts, so the compressor writes into the full-size
    // buffer and the string is then shortened to the returned length.
    packed.resize(ZSTD_compress(packed.data(), packed.size(), bytes.data(), bytes.size(), 3));
    return base64(packed);
}

// Encodes three bytes at a time into four characters and pads the last group with '='. The single
// byte 0x01 gives v = 0x010000, whose first two 6-bit groups are 0 and 16, so the result is
// "AQ==". Empty input gives an empty string.
std::string base64(const std::string& packed)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < packed.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, packed.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // Missing bytes in the last group count as zero, so the shifts below are the same for
            // full and partial groups. The cast to unsigned char stops bytes of 0x80 and above
            // from being sign-extended over the other bits.
            v = (v << 8) | (k < n ? static_cast<unsigned char>(packed[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n input bytes fill n + 1 characters, hence k <= n; the remaining positions are
            // padding.
            out.push_back(k <= n ? alphabet[(v >> (18 - 6 * k)) & 63] : '=');
        }
    }
    return out;
}

class TMXParserTest : public ::testing::Test {
protected:
    // Runs after the test body, so maps stay usable through the whole test and autoreleased
    // objects do not pile up from one test to the next.
    void TearDown() override { AutoreleasePool::current().drain(); }
};

} // namespace

TEST_F(TMXParserTest, EveryEncodingGivesTheSameTiles)
{
    // The CSV file serves as the reference. The null last argument is enough for maps that need no
    // external tileset; a map that names one is refused with it, as the "external tileset" case
    // below shows.
    const TMXMapInfo* reference = tmx::parseMap(readFile(kFixtures + "encodings/map_csv.tmx"), "map_csv.tmx", nullptr);
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(reference->getLayers().size(), 2u);
    EXPECT_EQ(reference->getMapSize(), Size(200, 15));
    // The generator puts ground on the bottom row, flipped horizontally in column 3.
    EXPECT_EQ(reference->getLayers()[0].gidAt(3, 14), 2u);
    // The same cell read both ways: the plain query drops the flip flag, the raw one keeps it.
    EXPECT_EQ(reference->getLayers()[0].rawGidAt(3, 14), 2u | tmx::kFlippedHorizontally);
    for (const char* encoding : {"xml", "base64", "zlib", "gzip", "zstd"}) {
        SCOPED_TRACE(encoding);
        const std::string name = std::string("map_") + encoding + ".tmx";
        const TMXMapInfo* map = tmx::parseMap(readFile(kFixtures + "encodings/" + name), name, nullptr);
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->getLayers().size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            // Compares the whole tile vectors, so a difference in a single cell of either layer
            // fails the test.
            EXPECT_EQ(map->getLayers()[i].gids, reference->getLayers()[i].gids);
        }
    }
}

TEST_F(TMXParserTest, AStageResavedWithZstdLayersHasTheSameTilesAndObjects)
{
    const TMXMapInfo* csv =
        tmx::parseMap(readFile(kFixtures + "zstd/stage1_1_csv.tmx"), "stage1_1_csv.tmx", nullptr);
    const TMXMapInfo* zstd =
        tmx::parseMap(readFile(kFixtures + "zstd/stage1_1_zstd.tmx"), "stage1_1_zstd.tmx", nullptr);
    ASSERT_NE(csv, nullptr);
    ASSERT_NE(zstd, nullptr);
    ASSERT_EQ(zstd->getLayers().size(), csv->getLayers().size());
    // Without this check two maps with no layers would agree and the loop below would test
    // nothing.
    ASSERT_FALSE(csv->getLayers().empty());
    for (std::size_t i = 0; i < csv->getLayers().size(); ++i) {
        EXPECT_EQ(zstd->getLayers()[i].name, csv->getLayers()[i].name);
        EXPECT_EQ(zstd->getLayers()[i].gids, csv->getLayers()[i].gids);
    }
    // Only the number of object groups is compared here; the values of objects are tested
    // separately below.
    EXPECT_EQ(zstd->getObjectGroups().size(), csv->getObjectGroups().size());
}

TEST_F(TMXParserTest, ReadsAMapSavedByTheEditor)
{
    // loadMapFile takes a path relative to the resource root. Each test that uses it sets the root
    // itself, so it can run alone or in any order.
    FileUtils::shared().setResourceRoot(RAVEL_FIXTURES_DIR);
    const TMXMapInfo* map = tmx::loadMapFile("tmx/editor/stage.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(16, 16));
    EXPECT_EQ(map->getProperties()->valueForKey("music")->getString(), "stage1.mp3");

    // External tileset: read from the .tsx, its picture resolved against the .tsx's folder.
    ASSERT_EQ(map->getTilesets().size(), 2u);
    const TMXTilesetInfo& external = map->getTilesets()[0];
    EXPECT_EQ(external.name, "props");
    EXPECT_EQ(external.tileCount, 8);
    EXPECT_EQ(external.imagePath, kFixtures + "encodings/tiles.png");
    // Inline tileset with margin 1 and spacing 2: local tile 3 is column 1, row 1.
    const TMXTilesetInfo& inlineSet = map->getTilesets()[1];
    // GID 104 is local tile 3 because this tileset starts at 101. Each step is 16 + 2 pixels after
    // the margin, so x and y are both 1 + 1 * 18 = 19.
    EXPECT_EQ(inlineSet.rectForGid(104), Rect(19, 19, 16, 16));

    // Layers in file order across groups; group visibility and opacity pass down.
    ASSERT_EQ(map->getLayers().size(), 2u);
    const TMXLayerInfo& ground = map->getLayers()[0];
    EXPECT_EQ(ground.name, "ground");
    EXPECT_TRUE(ground.visible);
    // Opacity passed down from groups is a computed float, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(ground.opacity, 0.4f);
    EXPECT_EQ(ground.properties->valueForKey("solid")->getString(), "true");
    const TMXLayerInfo* collision = map->layerNamed("collisionElement");
    ASSERT_NE(collision, nullptr);
    EXPECT_FALSE(collision->visible);
    EXPECT_EQ(collision->gidAt(1, 1), 1u);
    // Column 3, row 2 is the last cell of the 4 by 3 map, index 2 * 4 + 3 = 11, so a layer read
    // short or with swapped axes would fail here.
    EXPECT_EQ(collision->gidAt(3, 2), 2u);

    // Flip flags masked for queries, kept in the raw value; rows count from the top.
    EXPECT_EQ(ground.gidAt(3, 0), 101u);
    EXPECT_EQ(ground.rawGidAt(3, 0), 101u | tmx::kFlippedHorizontally | tmx::kFlippedVertically);
    EXPECT_EQ(ground.gidAt(0, 2), 1u);
    EXPECT_EQ(ground.gidAt(2, 2), 2u);
    // Coordinates just outside the map, left, right and below, answer 0, the GID of an empty cell,
    // and do not wrap into a neighbouring row.
    EXPECT_EQ(ground.gidAt(-1, 0), 0u);
    EXPECT_EQ(ground.gidAt(4, 0), 0u);
    EXPECT_EQ(ground.gidAt(0, 3), 0u);

    // Tile properties by GID, with or without flags; null when a tile has none.
    ASSERT_NE(map->propertiesForGid(2), nullptr);
    EXPECT_EQ(map->propertiesForGid(2)->valueForKey("collisionElement")->getString(), "2");
    EXPECT_EQ(map->propertiesForGid(ground.rawGidAt(2, 2))->valueForKey("collisionElement")->getString(), "2");
    EXPECT_EQ(map->propertiesForGid(104)->valueForKey("note")->getString(), "line one\nline two");
    EXPECT_EQ(map->propertiesForGid(0), nullptr);
    // GID 3 lies inside the first tileset, which covers 1 to 8, but carries no properties; that
    // gives the same null as the GIDs that belong to no tileset.
    EXPECT_EQ(map->propertiesForGid(3), nullptr);
    EXPECT_EQ(map->propertiesForGid(9), nullptr);  // between the tilesets' ranges
}

TEST_F(TMXParserTest, ObjectsComeWithABottomLeftOriginInWholePixels)
{
    FileUtils::shared().setResourceRoot(RAVEL_FIXTURES_DIR);
    const TMXMapInfo* map = tmx::loadMapFile("tmx/editor/stage.tmx");
    ASSERT_NE(map, nullptr);
    const TMXObjectGroup* group = map->objectGroupNamed("object");
    ASSERT_NE(group, nullptr);
    // Group names must match exactly: "object" exists, "objects" does not.
    EXPECT_EQ(map->objectGroupNamed("objects"), nullptr);
    EXPECT_EQ(group->objectNamed("nobody"), nullptr);

    // Coordinates are held as text because the test checks the exact strings in the object's
    // dictionary. The point at 48 − 30.5 = 17.5 must read "17", with the fraction dropped. For
    // "zone", 38 is 48 − 0 − 10: a box touching the top of the map, with its origin moved to its
    // bottom edge.
    struct Expected {
        const char* name;
        const char* x;
        const char* y;
        const char* width;
        const char* height;
        const char* type;
    };
    // Map height 48: a point keeps its y (48 − 30.5), a box loses its height,
    // a tile object is anchored at its bottom, the first of two names wins.
    for (const Expected& e : {Expected{"protegonist", "20", "17", "0", "0", "spawn"},
                              Expected{"enemy_1", "8", "20", "10", "20", "spawn"},
                              Expected{"crate", "16", "0", "16", "16", ""},
                              Expected{"zone", "0", "38", "30", "10", ""}}) {
        SCOPED_TRACE(e.name);
        const Dictionary* object = group->objectNamed(e.name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->valueForKey("x")->getString(), e.x);
        EXPECT_EQ(object->valueForKey("y")->getString(), e.y);
        EXPECT_EQ(object->valueForKey("width")->getString(), e.width);
        EXPECT_EQ(object->valueForKey("height")->getString(), e.height);
        EXPECT_EQ(object->valueForKey("type")->getString(), e.type);
    }
    // A custom property sits in the same dictionary as the built-in keys such as x and type.
    EXPECT_EQ(group->objectNamed("protegonist")->valueForKey("facing")->intValue(), 3);
    EXPECT_EQ(group->getObjects()->count(), 5u);
}

TEST_F(TMXParserTest, RefusesUnusableMapsWithOneLineNamingTheFileAndTheProblem)
{
    // Valid data for a 2 by 2 layer, so in the orientation and infinite cases only the map's
    // attributes can cause the refusal.
    const std::string goodData = "<data encoding=\"csv\">1,2,3,4</data>";
    std::string deepGroups;
    // Opens 40 groups inside one another and then closes them all, giving well-formed XML whose
    // only problem is its depth.
    for (int i = 0; i < 40; ++i) {
        deepGroups += "<group>";
    }
    for (int i = 0; i < 40; ++i) {
        deepGroups += "</group>";
    }
    // Each layer fits the tile cap on its own, the two together do not.
    const std::string bigZeroLayer = "<layer name=\"big\"><data encoding=\"base64\" compression=\"zlib\">" +
                                     zlibBase64(std::string(1500 * 1500 * 4, '\0')) + "</data></layer>";
    // The reason is a fragment that must occur in the log line, not the full message, so wording
    // around it may change freely.
    struct Case {
        const char* what;
        std::string xml;
        const char* reason;
    };
    // A good layer unpacks to 16 bytes: "long zstd" packs 20, "short zstd" 12, and "cut zstd"
    // keeps only 12 base64 characters, or 9 bytes, of a frame that would have been right. "AQA" is
    // not a multiple of four characters, while "AQAAAA==" is valid base64 but holds one GID.
    // 99999999999 does not fit in 32 bits. Each big layer holds 1500 * 1500 = 2,250,000 tiles, so
    // the pair asks for 4,500,000.
    const Case cases[] = {
        {"malformed XML", "<map width=\"2\"", "XML error"},
        {"no map", "<tileset/>", "no <map>"},
        {"isometric", smallMap(layerWith(goodData), "orientation=\"isometric\" width=\"2\" height=\"2\""),
         "orientation"},
        {"infinite", smallMap(layerWith(goodData), "width=\"2\" height=\"2\" infinite=\"1\""), "infinite"},
        {"chunks", smallMap(layerWith("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\">1</chunk></data>")), "chunk"},
        {"bad zstd", smallMap(layerWith("<data encoding=\"base64\" compression=\"zstd\">AAAAAAAA</data>")),
         "compressed"},
        {"long zstd", smallMap(layerWith("<data encoding=\"base64\" compression=\"zstd\">" +
                                         zstdBase64(std::string(5 * 4, '\1')) + "</data>")),
         "more tile data"},
        {"short zstd", smallMap(layerWith("<data encoding=\"base64\" compression=\"zstd\">" +
                                          zstdBase64(std::string(3 * 4, '\1')) + "</data>")),
         "less tile data"},
        {"cut zstd", smallMap(layerWith("<data encoding=\"base64\" compression=\"zstd\">" +
                                        zstdBase64(std::string(4 * 4, '\1')).substr(0, 12) + "</data>")),
         "truncated"},
        {"unknown compression", smallMap(layerWith("<data encoding=\"base64\" compression=\"lz4\">AAAA</data>")),
         "lz4"},
        {"bad base64", smallMap(layerWith("<data encoding=\"base64\">AQAA*AAA</data>")), "base64"},
        {"truncated base64", smallMap(layerWith("<data encoding=\"base64\">AQA</data>")), "base64"},
        {"short base64", smallMap(layerWith("<data encoding=\"base64\">AQAAAA==</data>")), "less tile data"},
        {"bad zlib", smallMap(layerWith("<data encoding=\"base64\" compression=\"zlib\">AAAAAAAA</data>")),
         "compressed"},
        {"short CSV", smallMap(layerWith("<data encoding=\"csv\">1,2,3</data>")), "less tile data"},
        {"long CSV", smallMap(layerWith("<data encoding=\"csv\">1,2,3,4,5</data>")), "more tile data"},
        {"CSV junk", smallMap(layerWith("<data encoding=\"csv\">1,x,3,4</data>")), "CSV"},
        {"CSV overflow", smallMap(layerWith("<data encoding=\"csv\">1,2,3,99999999999</data>")), "range"},
        {"long XML", smallMap(layerWith("<data><tile/><tile/><tile/><tile/><tile/></data>")), "more tile data"},
        {"no data", smallMap("<layer name=\"l\" width=\"2\" height=\"2\"/>"), "no <data>"},
        {"huge map", smallMap("", "width=\"100000\" height=\"100000\""), "too large"},
        {"huge layers", smallMap(bigZeroLayer + bigZeroLayer, "width=\"1500\" height=\"1500\""), "more than"},
        {"negative size", smallMap("", "width=\"-2\" height=\"2\""), "positive"},
        {"bad number", smallMap("", "width=\"2x\" height=\"2\""), "bad width"},
        {"deep groups", smallMap(deepGroups), "nested"},
        {"external tileset", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" "
                             "tileheight=\"8\"><tileset firstgid=\"1\" source=\"x.tsx\"/></map>",
         "x.tsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case, so the count below belongs to this map alone.
        LogCapture log;
        EXPECT_EQ(tmx::parseMap(c.xml, "maps/bad.tmx", nullptr), nullptr);
        // Must stop the test on failure, since the next lines index the first entry. It also
        // forbids a second line for the same problem.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("maps/bad.tmx"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
    }
}

TEST_F(TMXParserTest, KeepsGidsBeyondEveryTilesetButLogsThemOnce)
{
    LogCapture log;
    // The tileset ends at GID 4, so both 77 and 78 are unknown. The map still loads with the
    // values kept, and the single log line names the first of them.
    const TMXMapInfo* map =
        tmx::parseMap(smallMap(layerWith("<data encoding=\"csv\">1,77,78,4</data>")), "beyond.tmx", nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLayers()[0].gidAt(1, 0), 77u);
    EXPECT_EQ(map->tilesetForGid(77), nullptr);
    EXPECT_EQ(map->propertiesForGid(77), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("GID 77"), std::string::npos) << log.lines[0];
}
