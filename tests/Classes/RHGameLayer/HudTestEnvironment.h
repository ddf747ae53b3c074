/*
 * Extends the battle fixture so that tests can work the HUD through touch events and read back the
 * audio calls that follow. Lookups such as hud() and battleChild() search the running battle and
 * give null when there is none. Taps are turned into world positions and sent as a touch down and
 * up with the same id.
 */
#pragma once
// A battle on the fixture stage with the HUD's pictures and the pause
// layouts found in Resources/ (searched after the fixtures), recorded audio,
// and helpers to tap menu items and layout widgets.
#include "BattleTestEnvironment.h"

#include "RHGameLayer/MainUILayer.h"
#include "RHGameLayer/PauseLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Menu.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <memory>

namespace battletest {

class HudTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setResourceRoot(RAVEL_SOURCE_DIR);
        files.setSearchPaths({"tests/fixtures/", "tests/fixtures/battle/", "tests/fixtures/catalogue/", "Resources/"});
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // Taken before the move, which leaves the unique_ptr empty; the audio engine owns the
        // backend from then on.
        audio = backend.get();
        engine::AudioEngine::shared().setBackend(std::move(backend));
    }

    void TearDown() override
    {
        BattleTest::TearDown();
        // Replaces the recording backend, so audio must not be used after this.
        engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
    }

    MainUILayer* hud() const { return battle() ? battle()->getHud() : nullptr; }

    // Finds the first direct child of the given type; deeper descendants are not searched.
    template <class T>
    T* battleChild() const
    {
        if (!battle()) return nullptr;
        for (engine::Node* child : battle()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    void tapAt(const engine::Vec2& world)
    {
        touchDown(7, world.x, world.y);
        touchUp(7, world.x, world.y);
    }

    void tapNode(engine::Node* node)
    {
        // A fatal assertion leaves only this helper, so after a null node the calling test carries
        // on with the failure recorded.
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f)));
    }

    void pressPause() { tapNode(hud() ? hud()->getPauseItem() : nullptr); }

    int audioCalls(const std::string& part) const
    {
        // Matches by prefix, so "pause" counts both pauseMusic and pauseAllEffects.
        return static_cast<int>(std::count_if(audio->calls().begin(), audio->calls().end(),
                                              [&](const std::string& call) { return call.find(part) == 0; }));
    }

    engine::NullAudioBackend* audio = nullptr;
};

} // namespace battletest
