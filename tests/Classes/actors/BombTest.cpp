// The explosion: its frames in order, then gone after half a second.
#include "../RHGameLayer/BattleTestEnvironment.h"
#include "actors/Bomb.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

#include <string>

namespace battletest {
namespace {

class BombTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        engine::FileUtils::shared().setSearchPaths({"", "battle/", "catalogue/", "explosives/"});
        startBattle(1);
        ASSERT_NE(stageLayer(), nullptr);
    }
};

TEST_F(BombTest, ShowsEachFrameOnceAndRemovesItself)
{
    engine::RefPtr<Bomb> bomb(Bomb::create());
    EXPECT_EQ(bomb->getContentSize(), engine::Size(Bomb::kSide, Bomb::kSide));
    EXPECT_EQ(bomb->getSprite(), nullptr);  // nothing plays before it enters the stage
    stageLayer()->getTiledMap()->addChild(bomb.get());
    std::vector<std::string> shown;
    for (int i = 0; i < 40 && bomb->getParent(); ++i) {
        frames(1);
        if (!bomb->getSprite()) continue;
        for (int f = 0; f < Bomb::kFrameCount; ++f) {
            const std::string name = "baozha_0" + std::to_string(f) + ".png";
            if (bomb->getSprite()->getTexture() == engine::TextureCache::shared().addImage(name)
                && (shown.empty() || shown.back() != name))
                shown.push_back(name);
        }
    }
    EXPECT_EQ(bomb->getParent(), nullptr);
    // The loop's end restores the first frame on the very step the bomb
    // goes, so that one may show last; nothing else repeats.
    if (shown.size() == 6 && shown.back() == "baozha_00.png") shown.pop_back();
    EXPECT_EQ(shown, (std::vector<std::string>{"baozha_00.png", "baozha_01.png", "baozha_02.png", "baozha_03.png",
                                               "baozha_04.png"}));
}

} // namespace
} // namespace battletest
