#pragma once
// A running scene holding one UI layer, with resources read from the layout
// fixtures, frames driven through the director and touches through its
// dispatcher.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uitest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileUtils::shared().setResourceRoot(std::string(RAVEL_FIXTURES_DIR) + "/layout");
        _previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene = engine::Scene::create();
        scene->retain();
        scene->onEnter();
        layer = engine::ui::UILayer::create();
        scene->addChild(layer);
    }

    void TearDown() override
    {
        scene->onExit();
        scene->cleanup();
        scene->removeAllChildren();
        scene->release();
        engine::ui::ActionManagerEx::shared().releaseActions();
        engine::ui::UIReader::shared().purgeCache();
        engine::Director::shared().reset();
        engine::AutoreleasePool::current().drain();
        engine::TextureCache::shared().removeAllTextures();
        engine::setLogSink(_previousSink);
    }

    // Loads a layout into the layer; fails the test when it does not load.
    engine::ui::Widget* load(const std::string& file)
    {
        engine::ui::Widget* root = engine::ui::UIReader::shared().widgetFromFile(file);
        EXPECT_TRUE(root) << file;
        layer->addWidget(root);
        return root;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            engine::Director::shared().mainLoopStep(1 / 60.f);
        }
    }

    engine::TouchDispatcher& touches() { return engine::Director::shared().getTouchDispatcher(); }

    // A finger that goes down, moves through the given points and lifts at the last.
    void drag(const std::vector<engine::Vec2>& path, int id = 1)
    {
        touches().touchesBegan(id, path.front());
        for (std::size_t i = 1; i < path.size(); ++i) {
            touches().touchesMoved(id, path[i]);
        }
        touches().touchesEnded(id, path.back());
    }
    void tap(const engine::Vec2& point) { drag({point}); }

    engine::Scene* scene = nullptr;
    engine::ui::UILayer* layer = nullptr;
    std::vector<std::string> logLines;

private:
    engine::LogSink _previousSink;
};

// Records the touch events a widget's listener receives, as "name:phase".
struct EventLog {
    std::vector<std::string> events;

    void listen(engine::ui::Widget* widget)
    {
        ASSERT_TRUE(widget);
        widget->addTouchEventListener([this](engine::ui::Widget* sender, engine::ui::TouchEventType type) {
            static const char* const names[] = {"began", "moved", "ended", "canceled"};
            events.push_back(sender->getName() + ":" + names[static_cast<int>(type)]);
        });
    }
};

} // namespace uitest
