// One frame of a busy battle: a scheduler tick (2,000 sprites each running a
// move and a per-frame update) and a visit into a renderer that paints nothing.
#include "engine/actions/MoveActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

namespace {

// Accepts every renderer call and paints nothing, so the timed frame holds the scheduler tick, the
// walk over the nodes and the pool drain, but no drawing cost.
class NullRenderer : public engine::Renderer {
public:
    void setViewport(int, int, const engine::Size&) override {}
    void beginFrame(const engine::Color4B&) override {}
    void endFrame() override {}
    void drawTriangles(const engine::Texture2D*, const engine::Vertex* vertices, std::size_t, const std::uint16_t*,
                       std::size_t, const engine::DrawInfo&) override
    {
        // Counts the pointer as used, so the compiler cannot discard it as dead.
        benchmark::DoNotOptimize(vertices);
    }
    void pushClipRect(const engine::Rect&) override {}
    void popClipRect() override {}
};

class Walker : public engine::Sprite {
public:
    // Returns an autoreleased sprite, or null if initialisation fails; the caller must add it to a
    // parent before the pool drains.
    static Walker* create(engine::Texture2D* texture)
    {
        auto* w = new Walker();
        if (!w->initWithTexture(texture, engine::Rect(0, 0, 16, 16), false)) {
            delete w;
            return nullptr;
        }
        w->autorelease();
        return w;
    }
    void update(float dt) override { _clock += dt; }

private:
    float _clock = 0;
};

void BM_Frame2000Sprites(benchmark::State& state)
{
    using namespace engine;
    const int count = static_cast<int>(state.range(0));
    Texture2D* texture = Texture2D::createPlaceholder(16, 16, "walker.png");
    Node* root = Node::create();
    // Holds the root through the pool drains below; the release at the end balances this.
    root->retain();
    // No Director runs this tree, so the benchmark enters and exits the root itself.
    root->onEnter();
    for (int i = 0; i < count; ++i) {
        Walker* walker = Walker::create(texture);
        walker->setPosition(static_cast<float>(i % 800), static_cast<float>(i % 480));
        // Positions wrap within 800 x 480 and z orders run from 0 to 6: sprite 1000 stands at
        // (200, 40) with z order 6.
        root->addChild(walker, i % 7);
        // Back and forth forever, so every frame has one live move per sprite.
        MoveBy* move = MoveBy::create(1.0f, Vec2(40, 0));
        walker->runAction(RepeatForever::create(Sequence::create(move, move->reverse())));
        walker->scheduleUpdate();
    }
    // Frees the set-up's temporaries now, so the first timed frame does not pay for them.
    AutoreleasePool::current().drain();

    NullRenderer renderer;
    for (auto _ : state) {
        Scheduler::shared().update(1 / 60.f);
        renderer.beginFrame(Color4B());
        root->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        // Part of the timed frame, so temporaries cannot pile up over the iterations.
        AutoreleasePool::current().drain();
    }
    state.SetLabel("time per frame");

    root->onExit();
    root->cleanup();
    root->release();
    Scheduler::shared().unscheduleAll();
    AutoreleasePool::current().drain();
}
BENCHMARK(BM_Frame2000Sprites)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
