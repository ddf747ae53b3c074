/*
 * Builds a fixture on top of the data fixture. SetUp adds the shell files, resets the singletons
 * and installs the recorders; TearDown stops the host before it resets and replaces the same
 * things. SetUp launches nothing, so a test can first remove a file or swap a backend and then
 * call launch(). The engine owns the recorders, and the fixture keeps plain pointers or its own
 * vector to read what they caught.
 */
#pragma once
// A whole game session per test: temporary resources made of the catalogue
// fixture and a small title layout, an empty writable folder, the audio and
// analytics backends recording their calls, the Java-bridge stand-in, and
// the headless host running the application object.
#include "../data/DataTestEnvironment.h"
#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "app/JavaBridgeStandIn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/host/HeadlessHost.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Analytics.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/UIReader.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace shelltest {

// Writes each analytics call as one line of text into a vector owned by someone else. The vector
// must outlive this object, which is why TearDown replaces the backend before the fixture's
// members are destroyed.
class RecordingAnalytics : public engine::AnalyticsBackend {
public:
    explicit RecordingAnalytics(std::vector<std::string>& events) : _events(events) {}
    void start(const std::string& key, const std::string& channel) override
    {
        _events.push_back("start " + key + " [" + channel + "]");
    }
    void enterBackground() override { _events.push_back("background"); }
    void enterForeground() override { _events.push_back("foreground"); }
    void levelStart(const std::string& id) override { _events.push_back("levelStart " + id); }
    void levelFinish(const std::string& id) override { _events.push_back("levelFinish " + id); }
    void levelFail(const std::string& id) override { _events.push_back("levelFail " + id); }
    // The two integers are dropped, so a test can see which item was bought but not the numbers
    // passed with it.
    void itemBought(const std::string& id, int, int) override { _events.push_back("itemBought " + id); }
    void end() override { _events.push_back("end"); }

private:
    std::vector<std::string>& _events;
};

// Puts every engine and game singleton back to a clean start.
inline void resetEngineAndGame()
{
    // The director is reset first, before the caches that its scenes may use are emptied.
    engine::Director::shared().reset();
    engine::ui::ActionManagerEx::shared().releaseActions();
    engine::ui::UIReader::shared().purgeCache();
    engine::TextureCache::shared().removeAllTextures();
    GameManager::sharedManager()->resetForTesting();
}

class ShellTest : public datatest::DataTest {
protected:
    void SetUp() override
    {
        // The base class must run first, because the copy below needs its resourceDir.
        datatest::DataTest::SetUp();
        // Files of the same name are overwritten, so a shell file wins over one already in the
        // folder; without that option the copy would throw.
        std::filesystem::copy(std::string(RAVEL_FIXTURES_DIR) + "/shell", resourceDir,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        resetEngineAndGame();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // The pointer is taken before ownership moves to the engine. It stays good until another
        // backend is set.
        audio = backend.get();
        engine::AudioEngine::shared().setBackend(std::move(backend));
        engine::Analytics::setBackend(std::make_unique<RecordingAnalytics>(analytics));
        auto bridge = std::make_unique<JavaBridgeStandIn>();
        javaSide = bridge.get();
        engine::JavaBridge::install(std::move(bridge));
    }

    void TearDown() override
    {
        // A test that ended before making a host has none to shut down. The host goes first
        // because it runs the application whose singletons are reset next.
        if (host) host->shutdown();
        host.reset();
        resetEngineAndGame();
        engine::JavaBridge::install(nullptr);
        engine::Analytics::setBackend(nullptr);
        engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
        datatest::DataTest::TearDown();
    }

    // Launches the application and runs its first frame (the title enters).
    void launch()
    {
        host = std::make_unique<engine::HeadlessHost>(app, dumps);
        // A failed assertion leaves just this function, not the test that called it.
        ASSERT_TRUE(host->launch());
        host->runFrames(1);
    }

    // The screen is the first child of the running scene; without a scene or without children the
    // answer is null, which screenKind() turns into "none".
    engine::Node* screen() const
    {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }
    std::string screenKind() const { return screen() ? screen()->getKindName() : "none"; }

    // Members are destroyed in reverse order, so app and dumps, which the host is given, must stay
    // declared before it.
    AppDelegate app;
    std::ostringstream dumps;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::NullAudioBackend* audio = nullptr;
    JavaBridgeStandIn* javaSide = nullptr;
    std::vector<std::string> analytics;
};

} // namespace shelltest
