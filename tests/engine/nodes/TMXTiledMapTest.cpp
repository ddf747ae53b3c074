/*
 * Loads tile maps from disk and checks what they answer about layers, tiles, properties and
 * objects, then which quads they hand to the renderer. The drawing tests share one path: create a
 * map, set its position, visit it between beginFrame and endFrame, and read back the draws
 * recorded under "tiles". Expected counts come from asking the layers for their tile GIDs, so
 * drawing is measured against lookup. Maps are held by raw pointer, and the autorelease pool is
 * drained only once a test body is over.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class TMXTiledMapTest : public ::testing::Test {
protected:
    // Runs before each test, so the two tests that point the root at the shipped resources do not
    // affect the next one here.
    void SetUp() override { FileUtils::shared().setResourceRoot(RAVEL_FIXTURES_DIR); }
    // The tests free no map themselves. Draining here, after the body, keeps their raw pointers
    // usable up to the last check.
    void TearDown() override { AutoreleasePool::current().drain(); }
};

} // namespace

// The editor-saved fixture: 4 × 3 tiles of 16 px; "ground" holds six tiles
// (one flipped both ways at the top right), "collisionElement" is hidden.
TEST_F(TMXTiledMapTest, AnswersTheGamesQueries)
{
    TMXTiledMap* map = TMXTiledMap::create("tmx/editor/stage.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(16, 16));
    // Content size is map size times tile size: 4 × 16 = 64 wide and 3 × 16 = 48 high.
    EXPECT_EQ(map->getContentSize(), Size(64, 48));

    TMXLayer* collision = map->layerNamed("collisionElement");
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(map->layerNamed("nothing"), nullptr);
    EXPECT_EQ(collision->getLayerSize(), Size(4, 3));
    EXPECT_FALSE(collision->isVisible());
    collision->setVisible(false);
    // Hiding a layer stops its drawing, not its lookup. Tile coordinates count from the top left,
    // so (3, 2) is the last column of the bottom row.
    EXPECT_EQ(collision->tileGIDAt(Vec2(3, 2)), 2u);
    EXPECT_EQ(map->propertiesForGID(collision->tileGIDAt(Vec2(1, 1)))->valueForKey("collisionElement")->getString(),
              "1");
    // GID 0 stands for an empty cell and has no properties, so callers must check for null before
    // reading a value.
    EXPECT_EQ(map->propertiesForGID(0), nullptr);

    std::uint32_t flags = 0;
    // The flip bits come back through the second argument and are stripped from the GID, so a
    // flipped tile still compares equal to plain 101.
    EXPECT_EQ(map->layerNamed("ground")->tileGIDAt(Vec2(3, 0), &flags), 101u);
    EXPECT_EQ(flags, tmx::kFlippedHorizontally | tmx::kFlippedVertically);
    // Columns run 0 to 3, so 4 is one past the edge. It answers 0, the same as an empty cell.
    EXPECT_EQ(map->layerNamed("ground")->tileGIDAt(Vec2(4, 0)), 0u);

    // Layers are children with z = their index in the file.
    EXPECT_EQ(map->layerNamed("ground")->getZOrder(), 0);
    EXPECT_EQ(collision->getZOrder(), 1);

    const Dictionary* spawn = map->objectGroupNamed("object")->objectNamed("protegonist");
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->valueForKey("x")->intValue(), 20);
    EXPECT_EQ(spawn->valueForKey("y")->intValue(), 17);
    // An unknown group gives null just as an unknown layer does, so a chained objectNamed call
    // needs a group known to exist.
    EXPECT_EQ(map->objectGroupNamed("enemies"), nullptr);
}

TEST_F(TMXTiledMapTest, DrawsOneQuadPerTileOfEachVisibleLayer)
{
    TMXTiledMap* map = TMXTiledMap::create("tmx/editor/stage.tmx");
    ASSERT_NE(map, nullptr);
    // An offset that differs in x and y shows in the bounds below if the position is dropped or
    // its axes are swapped.
    map->setPosition(10, 20);
    RecordingRenderer renderer;
    renderer.beginFrame(Color4B());
    map->visit(renderer, AffineTransform::identity());
    renderer.endFrame();

    std::size_t vertices = 0;
    std::size_t indices = 0;
    Rect bounds;
    bool first = true;
    // Vertices and indices are summed over the draws, so the test does not fix how many draw calls
    // the layer is split into.
    for (const auto* call : renderer.draws("tiles")) {
        EXPECT_EQ(call->name, "ground");  // the hidden layer draws nothing
        ASSERT_NE(call->texture, nullptr);
        vertices += call->vertices.size();
        indices += call->indices.size();
        // The first draw's bounds are taken as they are. Joining them to the starting Rect could
        // stretch the result to a place where no tile lies.
        bounds = first ? call->bounds() : bounds.unionWithRect(call->bounds());
        first = false;
    }
    // Six tiles of four corners each, and below six indices each for the two triangles of a quad:
    // 24 vertices and 36 indices.
    EXPECT_EQ(vertices, 6u * 4);
    EXPECT_EQ(indices, 6u * 6);
    // Row 2 (the bottom row) sits on the map's lower edge.
    EXPECT_EQ(bounds, Rect(10, 20, 64, 48));

    // The tile flipped both ways samples its picture's top-right at its bottom-left corner.
    const auto draws = renderer.draws("tiles");
    const Vertex* flippedCorner = nullptr;
    for (const auto* call : draws) {
        // Each tile's four vertices start with its bottom-left corner.
        for (std::size_t i = 0; i + 4 <= call->vertices.size(); i += 4) {
            // The flipped tile is in column 3, row 0. Its left edge is 3 × 16 = 48 from the map's,
            // and its lower edge is (3 - 1 - 0) × 16 = 32 above the map's bottom.
            if (call->vertices[i].position == Vec2(10 + 48, 20 + 32)) {
                flippedCorner = &call->vertices[i];
            }
        }
    }
    ASSERT_NE(flippedCorner, nullptr);
    // The picture is 16 px wide and its right edge is at 17, so it starts at 1. Unflipped, this
    // corner would sample the left edge, 1 / 128, and the lower one instead.
    EXPECT_FLOAT_EQ(flippedCorner->texCoord.x, 17.0f / 128);
    EXPECT_FLOAT_EQ(flippedCorner->texCoord.y, 1.0f / 128);
}

// A stage is many screens wide: tiles wholly off the 800 × 480 screen are
// not drawn, a tile across its edge is.
TEST_F(TMXTiledMapTest, LeavesOutTilesWhollyOffTheScreen)
{
    TMXTiledMap* map = TMXTiledMap::create("tmx/editor/stage.tmx");
    ASSERT_NE(map, nullptr);
    const TMXLayer* ground = map->layerNamed("ground");
    ASSERT_NE(ground, nullptr);
    const Rect screen(Vec2(), Director::shared().getVisibleSize());
    // The column ranges below are worked out for this size, so another size has to stop the test
    // here.
    ASSERT_EQ(screen.size, Size(800, 480));
    struct Case {
        Vec2 position;
        int firstColumn;  // columns from here on show
        // Inclusive. A first column greater than the last, as in 4 to 3, means that no column
        // shows and the expected count stays 0.
        int lastColumn;
    };
    // In the second case column 1 ends at -40 + 32 = -8 and is left out. In the third column 2
    // starts at 776 + 32 = 808, past 800. At x = -100 the map ends at -36, and at y = 500 it
    // starts above the top.
    const Case cases[] = {
        {Vec2(10, 20), 0, 3},
        {Vec2(-40, 20), 2, 3},   // column 2 spans x −8 … 8
        {Vec2(776, 100), 0, 1},  // column 1 spans x 792 … 808
        {Vec2(-100, 20), 4, 3},
        {Vec2(10, 500), 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.position.x << ", " << c.position.y);
        map->setPosition(c.position);
        RecordingRenderer renderer;
        renderer.beginFrame(Color4B());
        map->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        // Only "ground" is counted because the other layer is hidden, and empty cells add nothing.
        std::size_t expected = 0;
        for (int column = c.firstColumn; column <= c.lastColumn; ++column)
            for (int row = 0; row < 3; ++row)
                expected += ground->tileGIDAt(Vec2(static_cast<float>(column), static_cast<float>(row))) ? 1 : 0;
        std::size_t quads = 0;
        for (const auto* call : renderer.draws("tiles")) {
            // Whole quads are asserted first, because the loop below reads vertex i + 3 without a
            // check of its own.
            ASSERT_EQ(call->vertices.size() % 4, 0u);
            ASSERT_EQ(call->indices.size(), call->vertices.size() / 4 * 6);
            for (std::size_t i = 0; i < call->vertices.size(); i += 4) {
                const Rect tile(call->vertices[i].position, Size(16, 16));
                // A quad's first vertex is its bottom-left corner and its fourth the top-right
                // one, so these two are enough to check the tile's place and size.
                EXPECT_EQ(call->vertices[i + 3].position, Vec2(tile.getMaxX(), tile.getMaxY()));
                EXPECT_TRUE(tile.intersectsRect(screen)) << tile.origin.x << ", " << tile.origin.y;
            }
            quads += call->vertices.size() / 4;
        }
        // The loop above rejects quads that are off the screen, and this count catches those left
        // out.
        EXPECT_EQ(quads, expected);
    }
}

// The same on a shipped stage two screens wide, swept across: every tile
// that reaches into the screen (widened by a unit) is drawn, once.
TEST_F(TMXTiledMapTest, DrawsExactlyTheTilesOnScreenAnywhereOnAStage)
{
    FileUtils::shared().setResourceRoot(std::string(RAVEL_FIXTURES_DIR) + "/../../Resources");
    TMXTiledMap* map = TMXTiledMap::create("stage1_1.tmx");
    ASSERT_NE(map, nullptr);
    const Size tile = map->getTileSize();
    const Size tiles = map->getMapSize();
    const Rect screen(Vec2(), Director::shared().getVisibleSize());
    // One renderer serves the whole sweep, so the quad count holds only if the draws are those of
    // the latest frame.
    RecordingRenderer renderer;
    for (const float y : {-500.0f, -37.5f, 0.0f, 21.25f, 470.0f}) {
        // Starts with the map 40 units clear of the left edge and runs until it has passed the
        // right one. The step of 23.5 makes the screen edges cut tiles at changing offsets, half
        // units included.
        for (float x = -map->getContentSize().width - 40; x < screen.size.width + 40; x += 23.5f) {
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
            map->setPosition(Vec2(x, y));
            renderer.beginFrame(Color4B());
            map->visit(renderer, AffineTransform::identity());
            renderer.endFrame();
            std::size_t expected = 0;
            for (const auto* child : map->getChildren()) {
                // Children of the map need not be layers, so anything else is passed over.
                const auto* layer = dynamic_cast<const TMXLayer*>(child);
                if (!layer || !layer->isVisible()) continue;
                for (int row = 0; row < static_cast<int>(tiles.height); ++row) {
                    for (int column = 0; column < static_cast<int>(tiles.width); ++column) {
                        if (!layer->tileGIDAt(Vec2(static_cast<float>(column), static_cast<float>(row)))) continue;
                        const float left = x + static_cast<float>(column) * tile.width;
                        // Rows count down from the top while y grows upwards. With 3 rows of 16,
                        // row 0 sits 32 above the map's bottom and row 2 sits on it.
                        const float bottom = y + (tiles.height - 1 - static_cast<float>(row)) * tile.height;
                        // A tile 16 wide at left = -16.5 ends at -0.5, inside the one-unit margin,
                        // and counts as drawn. At -17.5 it ends at -1.5 and is off.
                        const bool off = left + tile.width < screen.getMinX() - 1 || left > screen.getMaxX() + 1 ||
                                         bottom + tile.height < screen.getMinY() - 1 ||
                                         bottom > screen.getMaxY() + 1;
                        expected += off ? 0 : 1;
                    }
                }
            }
            std::size_t quads = 0;
            for (const auto* call : renderer.draws("tiles")) quads += call->vertices.size() / 4;
            EXPECT_EQ(quads, expected);
        }
    }
}

// Drawn again unmoved, a layer gives the same quads; moved or tinted, the
// quads follow at once.
TEST_F(TMXTiledMapTest, RedrawsFollowEveryMoveAndTint)
{
    FileUtils::shared().setResourceRoot(std::string(RAVEL_FIXTURES_DIR) + "/../../Resources");
    TMXTiledMap* map = TMXTiledMap::create("stage1_1.tmx");
    ASSERT_NE(map, nullptr);
    RecordingRenderer renderer;
    // Draws one frame and joins the vertices of its draws in order, so two frames can be compared
    // whatever their split into calls.
    const auto drawn = [&] {
        renderer.beginFrame(Color4B());
        map->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        std::vector<Vertex> vertices;
        for (const auto* call : renderer.draws("tiles")) vertices.insert(vertices.end(), call->vertices.begin(), call->vertices.end());
        return vertices;
    };
    // Compares position, texture coordinate and colour exactly and in order, so a reordered quad
    // counts as a difference too.
    const auto same = [](const std::vector<Vertex>& x, const std::vector<Vertex>& y) {
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!(x[i].position == y[i].position && x[i].texCoord == y[i].texCoord && x[i].color == y[i].color))
                return false;
        }
        return true;
    };
    map->setPosition(Vec2(-300, 0));
    const std::vector<Vertex> left = drawn();
    // Guards the reads of element 0 below.
    ASSERT_FALSE(left.empty());
    EXPECT_TRUE(same(drawn(), left));
    map->setPosition(Vec2(-301.5f, 0));
    const std::vector<Vertex> moved = drawn();
    // Vertex 0 of both frames belongs to the same tile only if the same tiles are on screen. A
    // shift of 1.5 is meant to be too small to change that, and equal sizes confirm the number.
    ASSERT_EQ(moved.size(), left.size());
    EXPECT_EQ(moved[0].position, left[0].position - Vec2(1.5f, 0));
    // Going back must give the first frame again, so nothing of the frame drawn in between may
    // linger.
    map->setPosition(Vec2(-300, 0));
    EXPECT_TRUE(same(drawn(), left));
    // Opacity is set on the layers themselves while the map stays put, so a layer that reuses its
    // quads must notice a change of colour without a change of position.
    for (Node* layer : map->getChildren()) layer->setOpacity(128);
    const std::vector<Vertex> faded = drawn();
    ASSERT_EQ(faded.size(), left.size());
    EXPECT_EQ(faded[0].position, left[0].position);
    EXPECT_EQ(faded[0].color.a, 128);
}

TEST_F(TMXTiledMapTest, ABadFileGivesNullAndALineNamingIt)
{
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it must be replaced before this function
    // returns.
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(TMXTiledMap::create("tmx/absent.tmx"), nullptr);
    EXPECT_EQ(TMXTiledMap::create("armature/Soldier.ExportJson"), nullptr);
    // Put back before the ASSERT below, which leaves the function at once when it fails.
    setLogSink(previous);
    // One line for each failed create, in call order, which is what lets the checks below index
    // them.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("tmx/absent.tmx"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Soldier.ExportJson"), std::string::npos) << lines[1];
}
