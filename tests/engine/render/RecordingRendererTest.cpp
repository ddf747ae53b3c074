/*
 * Checks that the recording renderer drops and logs a draw whose indices reach past its vertices,
 * records a valid one, and keeps no text from earlier frames in the calls it reuses. The first
 * test builds index lists of many lengths with at most one bad entry; the second runs frames of
 * different lengths through one renderer.
 */
#include "engine/render/RecordingRenderer.h"

#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;
using enginetest::LogCapture;

namespace {

// Index runs shorter and longer than the eight checked side by side, with
// the largest index anywhere in them, and indices past the top bit.
TEST(RecordingRendererTest, RefusesADrawWithAnyIndexPastItsVertices)
{
    struct Case {
        std::size_t count;
        std::size_t badAt;  // count: none
        std::uint16_t bad;
    };
    // With 40 vertices the valid indices are 0 to 39, so 40 is the smallest bad one. Where badAt
    // equals count, as in {1, 1, 0}, nothing is replaced and the draw must be recorded.
    const std::vector<Case> cases = {
        {1, 1, 0},      {1, 0, 40},     {7, 6, 40},     {8, 7, 40},    {9, 8, 40},
        {16, 3, 40},    {17, 16, 40},   {24, 23, 0x8000}, {24, 0, 0xffff}, {30, 30, 0},
        {13, 12, 0x7fff},
    };
    const std::size_t vertexCount = 40;
    const std::vector<Vertex> vertices(vertexCount);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " indices, bad at " << c.badAt);
        std::vector<std::uint16_t> indices(c.count);
        // The remainder keeps every filler index below 40, so only the entry at badAt can be out
        // of range.
        for (std::size_t i = 0; i < c.count; ++i) indices[i] = static_cast<std::uint16_t>((i * 7) % vertexCount);
        if (c.badAt < c.count) indices[c.badAt] = c.bad;
        RecordingRenderer renderer;
        LogCapture log;
        renderer.beginFrame(Color4B());
        renderer.drawTriangles(nullptr, vertices.data(), vertexCount, indices.data(), indices.size(),
                               DrawInfo{"sprite", "a.png"});
        renderer.endFrame();
        const bool bad = c.badAt < c.count;
        EXPECT_EQ(renderer.draws().size(), bad ? 0u : 1u);
        EXPECT_EQ(log.contains("index " + std::to_string(c.bad) + " out of range"), bad);
    }
}

// A frame fills the calls of the frame before in place: each call shows its
// own draw's texts, whatever stood there before.
TEST(RecordingRendererTest, ACallRefilledByAnotherFrameShowsOnlyItsOwnDraw)
{
    const Vertex quad[4] = {};
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    RecordingRenderer renderer;
    // Two, three, then one draw, so the list of calls both grows and shrinks, and an empty name
    // lands where "hero_arm.png" stood.
    const std::vector<std::vector<DrawInfo>> frames = {
        {{"sprite", "hero_arm.png"}, {"tiles", "ground"}},
        {{"color", ""}, {"tiles", "ground"}, {"text", "Score"}},
        {{"sprite", "hero_arm.png"}},
    };
    for (const auto& frame : frames) {
        renderer.beginFrame(Color4B());
        renderer.pushClipRect(Rect(0, 0, 10, 10));
        for (const DrawInfo& info : frame) renderer.drawTriangles(nullptr, quad, 4, indices, 6, info);
        renderer.popClipRect();
        renderer.endFrame();
        const auto draws = renderer.draws();
        ASSERT_EQ(draws.size(), frame.size());
        for (std::size_t i = 0; i < frame.size(); ++i) {
            EXPECT_EQ(draws[i]->kind, frame[i].kind);
            EXPECT_EQ(draws[i]->name, frame[i].name);
        }
        // The first and last calls are not draws and must carry no text, although the last one of
        // the third frame sits where the second frame had a draw.
        EXPECT_TRUE(renderer.calls()[0].kind.empty());
        EXPECT_TRUE(renderer.calls().back().name.empty());
    }
}

} // namespace
