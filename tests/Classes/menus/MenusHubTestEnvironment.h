#pragma once
// A game session with the hub's real layouts and pictures, seven login
// rewards (100 to 700 coins), and helpers to enter the hub with chosen
// settings and to touch widgets the way a finger does.
#include "../app/ShellTestEnvironment.h"

#include "data/GameTool.h"
#include "engine/ui/Widget.h"
#include "menus/ModuleChooseLayer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace hubtest {

class HubTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path resources = fs::path(RAVEL_SOURCE_DIR) / "Resources";
        // Every screen's layout (the hub opens the other groups' screens too)
        // and the hub's own pictures and sounds; the catalogues stay the fixture's.
        for (const fs::path& folder : {resources, resources / "action"}) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                const bool layout = entry.path().extension() == ".json" && name != "welcomescreen_3.json";
                const bool picture = name.rfind("zhizhen_", 0) == 0 || name.rfind("dui_", 0) == 0;
                const bool sound = name == "UIbackground.mp3" || name == "UI-Back.mp3" || name == "UI-Out.mp3" ||
                                   name == "daziji.mp3";
                if (!layout && !picture && !sound) continue;
                const fs::path target = fs::path(resourceDir) / fs::relative(entry.path(), resources);
                fs::create_directories(target.parent_path());
                fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            }
        }
        fs::copy(fs::path(RAVEL_FIXTURES_DIR) / "menus" / "menus-hub", resourceDir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // Launches, then enters a new hub through state 1 with the guide as
    // given. The user defaults should be set before.
    ModuleChooseLayer* enterHub(bool guide = false)
    {
        if (!host) launch();
        GameData::sharedGameData()->setPlayerGuide(guide);
        GameManager::sharedManager()->changeGameState(GAME_STATE_MODE_SELECT, -1);
        host->runFrames(1);
        return dynamic_cast<ModuleChooseLayer*>(screen());
    }

    // The user defaults that decide the daily reward, as a returning
    // player who has taken `taken` rewards.
    void setRewardProgress(int taken)
    {
        engine::UserDefaults& defaults = engine::UserDefaults::shared();
        defaults.setBoolForKey(UserDefaultKey::kIsNewGame, true);
        defaults.setIntegerForKey(UserDefaultKey::kGetRewardTimes, taken);
        defaults.flush();
    }

    static engine::ui::Widget* find(engine::Node* root, const std::string& name)
    {
        return engine::ui::Widget::seekByName(root, name);
    }

    static engine::Vec2 centreOf(engine::ui::Widget* widget)
    {
        const engine::Size size = widget->getContentSize();
        return widget->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }

    // A finger down and up on the widget, a frame apart.
    void tap(engine::ui::Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const engine::Vec2 at = centreOf(widget);
        engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
        touches.touchesBegan(0, at);
        host->runFrames(1);
        touches.touchesEnded(0, at);
        host->runFrames(1);
    }

    int effectCalls(const std::string& part) const
    {
        int count = 0;
        for (const std::string& call : audio->calls()) count += call.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    static std::string today() { return GameTool::sharedGameTool()->get_data_now(); }
};

} // namespace hubtest
