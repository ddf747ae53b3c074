#pragma once
// A launched game session (the title has loaded the fixture catalogues) with
// the real layouts and pictures of the challenge list, the achievement list,
// the ranking and the name entry copied in, and helpers to show a screen,
// tap a widget and look at the scene the screen asked for.
#include "../app/ShellTestEnvironment.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace menusmoretest {

class MenusMoreTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path source = fs::path(RAVEL_SOURCE_DIR) / "Resources";
        for (const char* name : {"challenge.json", "challenge_1.json", "achievement.json", "achievement_1.json",
                                 "ranking.json", "ranking_1.json", "setName.json", "challenge", "achievement",
                                 "ranking", "setName", "welcome"}) {
            fs::copy(source / name, fs::path(resourceDir) / name,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        launch();
    }

    // Replaces the running screen by the scene and lets its opening
    // animation finish, since rows and buttons that slide in are off the
    // screen until then.
    void show(engine::Scene* scene)
    {
        ASSERT_NE(scene, nullptr);
        engine::Director::shared().replaceScene(scene);
        host->runFrames(40);
    }

    template <class T>
    T* screenAs() const
    {
        return dynamic_cast<T*>(screen());
    }

    // The first layer of the scene the running screen asked for, or null.
    engine::Node* nextScreen() const
    {
        engine::Scene* next = engine::Director::shared().getNextScene();
        return next && !next->getChildren().empty() ? next->getChildren().front() : nullptr;
    }
    std::string nextScreenKind() const { return nextScreen() ? nextScreen()->getKindName() : "none"; }

    // A finger down on the widget's centre, a frame, and the finger up. The
    // frame that would carry out a scene change the tap asked for is left to
    // the test, so nextScreen() shows what the tap opened.
    void tap(engine::ui::Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const engine::Size size = widget->getContentSize();
        const engine::Vec2 centre = widget->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
        touches.touchesBegan(0, centre);
        host->runFrames(1);
        touches.touchesEnded(0, centre);
    }

    // Runs frames until another screen is running or asked for; the number
    // of frames that took, or -1 after `limit` frames. The screen it went to
    // is then nextScreen() or screen().
    int framesUntilSceneChange(int limit)
    {
        engine::Director& director = engine::Director::shared();
        engine::Scene* before = director.getRunningScene();
        for (int frames = 1; frames <= limit; ++frames) {
            host->runFrames(1);
            if (director.getNextScene() || director.getRunningScene() != before) return frames;
        }
        return -1;
    }
    // Whichever of the two that is.
    engine::Node* newScreen() const { return nextScreen() ? nextScreen() : screen(); }

    engine::ui::Widget* widget(const std::string& name) const
    {
        return engine::ui::Widget::seekByName(screen(), name);
    }
};

} // namespace menusmoretest
