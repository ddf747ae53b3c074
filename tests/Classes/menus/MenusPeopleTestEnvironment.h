#pragma once
// A launched game with the character-selection, shop and buy-panel content
// (the committed layouts and pictures, a small weapon cell) and ten
// characters, so the wheel is full. Screens are opened directly and driven
// by frames and touches.
#include "../app/ShellTestEnvironment.h"

#include "data/Character.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/ui/Widget.h"

#include <filesystem>
#include <string>

namespace peopletest {

class PeopleMenusTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path resources = fs::path(RAVEL_SOURCE_DIR) / "Resources";
        for (const char* name : {"kuang.png", "peoplechoose_1.json", "mall.json", "mall_3.json", "pause_1.json",
                                 "peoplechoose", "mall", "battleui"}) {
            fs::copy(resources / name, fs::path(resourceDir) / name,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        fs::copy(fs::path(RAVEL_FIXTURES_DIR) / "menus/menus-people/weapon.json", fs::path(resourceDir) / "weapon.json",
                 fs::copy_options::overwrite_existing);
        launch();
        // A new installation starts in the first-run guide; the tests that
        // want it switch it back on.
        GameData::sharedGameData()->setPlayerGuide(false);
        // The catalogue fixture has three characters; the wheel shows ten.
        for (int id = 4; id <= 10; ++id) {
            Character* extra = Character::create();
            extra->setCharacterId(id);
            extra->setName("角色" + std::to_string(id));
            extra->setSkillId(10);
            extra->setWhetherOpen(id % 2);
            extra->setPrice(100 * id);
            extra->setDifficulty(id % 6);
            PlayerDataManager::sharedPlayerDataManager()->insertOrUpdatePlayerData(extra, std::to_string(id));
        }
    }

    // Puts the layer in a new running scene and runs its first frame.
    template <class T>
    T* show(T* layer)
    {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        engine::Director::shared().replaceScene(scene);
        host->runFrames(1);
        return layer;
    }

    static engine::Vec2 centreOf(const engine::ui::Widget* widget)
    {
        const engine::Size size = widget->getContentSize();
        return widget->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }

    // A finger down and up on the widget's centre, a frame apart.
    void tap(const engine::ui::Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const engine::Vec2 at = centreOf(widget);
        engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
        touches.touchesBegan(0, at);
        host->runFrames(1);
        touches.touchesEnded(0, at);
        host->runFrames(1);
    }

    void runSeconds(float seconds) { host->runFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    static engine::ui::Widget* find(engine::Node* root, const std::string& name)
    {
        return engine::ui::Widget::seekByName(root, name);
    }
};

} // namespace peopletest
