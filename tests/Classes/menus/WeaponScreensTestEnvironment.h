#pragma once
// Weapon selection and its popups on the game's own content: the resource
// folder of the repository (read only), a temporary writable folder for the
// saves and user defaults, a fresh director at 800 × 480 and helpers to run
// frames and tap widgets where they are drawn.
#include "../data/DataTestEnvironment.h"
#include "app/GameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/UIReader.h"
#include "engine/ui/Widget.h"
#include "menus/GunChooseLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace weapontest {

constexpr float kFrame = 1.0f / 60.0f;

class WeaponScreensTest : public datatest::DataTest {
protected:
    void SetUp() override
    {
        datatest::DataTest::SetUp();
        // The screens' layouts and pictures are content: test the real ones.
        engine::FileUtils::shared().setResourceRoot(std::string(RAVEL_SOURCE_DIR) + "/Resources/");
        resetEngine();
        engine::Director& director = engine::Director::shared();
        director.setFrameSize(800, 480);
        director.setDesignResolutionSize(800, 480);
        engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
        loadCatalogues();
        GameData* game = GameData::sharedGameData();
        game->setNpcId(firstCharacterId());
        game->setSelectGameModel(1);
        game->setPlayerGuide(false);
        logLines.clear();
    }

    void TearDown() override
    {
        resetEngine();
        datatest::DataTest::TearDown();
    }

    static void resetEngine()
    {
        engine::Director::shared().reset();
        engine::Scheduler::shared().unscheduleAll();
        engine::ui::ActionManagerEx::shared().releaseActions();
        engine::ui::UIReader::shared().purgeCache();
        engine::TextureCache::shared().removeAllTextures();
        GameManager::sharedManager()->resetForTesting();
        engine::AutoreleasePool::current().drain();
    }

    static int firstCharacterId()
    {
        engine::Array* all = PlayerDataManager::sharedPlayerDataManager()->getPlayerArray();
        return all->count() ? static_cast<Character*>(all->objectAtIndex(0))->getCharacterId() : 0;
    }

    Character* character() const
    {
        return PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(GameData::sharedGameData()->getNpcId());
    }

    SkillData* skill() const
    {
        return SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(character()->getSkillId());
    }

    // Moves the character's skill forwards along its chain (a new player
    // starts at level 1) to the given level.
    void setSkillLevel(int level)
    {
        // Skill records do not know their own id; their catalogue key is it.
        int id = character()->getSkillId();
        SkillData* s = skill();
        while (s && s->getSkillLV() < level && s->getNextSkillId() != -1) {
            id = s->getNextSkillId();
            s = SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(id);
        }
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->getSkillLV(), level);
        character()->setSkillId(id);
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            engine::Director::shared().mainLoopStep(kFrame);
        }
    }

    // Weapon selection as the running scene, entered and with its entry
    // animation played (half a second).
    GunChooseLayer* openWeaponSelection()
    {
        GunChooseLayer* layer = GunChooseLayer::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        frames(30);
        return screen<GunChooseLayer>();
    }

    template <class T>
    T* screen() const
    {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().front()) : nullptr;
    }

    static engine::ui::Widget* find(engine::Node* root, const std::string& name)
    {
        return engine::ui::Widget::seekByName(root, name);
    }

    // A finger down and up on the middle of the widget as drawn, one frame
    // each, so that the touch goes through the UI layers like a player's.
    void tap(engine::ui::Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const engine::Size size = widget->getContentSize();
        const engine::Vec2 centre = widget->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
        touches.touchesBegan(0, centre);
        frames(1);
        touches.touchesEnded(0, centre);
        frames(1);
    }

    std::string savedValue(const std::string& file, const std::string& key) const
    {
        auto values = datatest::flatten(writable(file));
        auto it = values.find(key);
        return it == values.end() ? std::string("<none>") : it->second;
    }
};

} // namespace weapontest
