// One 800 × 480 frame of textured, tinted, half-transparent quads in the
// software renderer, the path screenshots and headless runs take.
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

// Times whole frames, from beginFrame() to endFrame(). The picture, the renderer and the quad
// positions are made before the loop, so their cost is not counted.
void BM_SoftwareFrameOfQuads(benchmark::State& state)
{
    const int quadCount = static_cast<int>(state.range(0));
    const bool bilinear = state.range(1) != 0;
    // 64: the picture 1:1, as most sprites are drawn; 48: scaled down.
    const float side = static_cast<float>(state.range(2));
    // A sprite-like picture: an opaque disc with a soft edge on transparency.
    std::vector<std::uint8_t> rgba(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * 64 + x) * 4];
            const float d = std::sqrt(static_cast<float>((x - 32) * (x - 32) + (y - 32) * (y - 32)));
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 4);
            p[2] = 128;
            // Opaque up to about 26 pixels from the centre, then fading to nothing at 30: a
            // distance of 28 gives (30 - 28) * 64 = 128, and the clamp keeps the value within a
            // byte.
            p[3] = static_cast<std::uint8_t>(std::clamp((30.0f - d) * 64.0f, 0.0f, 255.0f));
        }
    }
    Texture2D* texture = Texture2D::createWithPixels(64, 64, std::move(rgba), "bench");
    // Retained before the pool is drained, so the texture outlives the drain; the release after
    // the loop balances it.
    texture->retain();
    AutoreleasePool::current().drain();

    SoftwareRenderer renderer;
    renderer.setFilter(bilinear ? SoftwareRenderer::Filter::Bilinear : SoftwareRenderer::Filter::Nearest);
    // A fixed seed gives each configuration the same layout, so their times can be compared.
    std::srand(1);
    std::vector<Vec2> positions;
    for (int i = 0; i < quadCount; ++i) {
        // The largest position is (739, 419), so a 64-pixel quad reaches at most 803 by 483, just
        // past an 800 × 480 frame.
        positions.emplace_back(static_cast<float>(std::rand() % 740), static_cast<float>(std::rand() % 420));
    }
    const DrawInfo info{"sprite", "bench"};
    for (auto _ : state) {
        renderer.beginFrame(Color4B(0, 0, 0, 255));
        for (int i = 0; i < quadCount; ++i) {
            const Vec2 p = positions[static_cast<std::size_t>(i)];
            // Most sprites are drawn untinted; some fade or carry a colour.
            const Color4B c = i % 4 == 0 ? Color4B(255, 200, 180, static_cast<std::uint8_t>(128 + i % 128))
                                         : Color4B(255, 255, 255, 255);
            // v runs against y: the edge at p.y samples v = 1 and the edge at p.y + side samples v
            // = 0.
            const Vertex corners[4] = {
                {Vec2(p.x, p.y), Vec2(0, 1), c},
                {Vec2(p.x + side, p.y), Vec2(1, 1), c},
                {Vec2(p.x, p.y + side), Vec2(0, 0), c},
                {Vec2(p.x + side, p.y + side), Vec2(1, 0), c},
            };
            renderer.drawQuad(texture, corners, info);
        }
        renderer.endFrame();
        // Keeps the compiler from dropping the drawing as unused work.
        benchmark::DoNotOptimize(renderer.getPixels().data());
    }
    texture->release();
}

} // namespace

// Each filter runs at both sizes; side 48 draws the 64-pixel picture at 0.75 scale.
BENCHMARK(BM_SoftwareFrameOfQuads)
    ->ArgNames({"quads", "bilinear", "side"})
    ->Args({300, 0, 64})
    ->Args({300, 1, 64})
    ->Args({300, 0, 48})
    ->Args({300, 1, 48})
    ->Unit(benchmark::kMillisecond);
