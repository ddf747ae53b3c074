#include "BattleTestEnvironment.h"

#include "actors/Astar.h"
#include "actors/Map.h"

namespace battletest {
namespace {

class SceneLayerMapTest : public BattleTest {};

TEST_F(SceneLayerMapTest, LoadsTheStageWithItsTopEdgeAtTheTopOfTheWindow)
{
    startBattle(1);  // the dialogue holds the player back
    SceneLayer* layer = stageLayer();
    ASSERT_NE(layer, nullptr);
    engine::TMXTiledMap* map = layer->getTiledMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(layer->tiledMapSize(), engine::Size(1280, 640));
    // No player, so no camera yet: the map's top edge meets the window's.
    EXPECT_EQ(map->getPosition(), engine::Vec2(0, 480 - 640));
    EXPECT_FALSE(map->layerNamed("collisionElement")->isVisible());
    EXPECT_EQ(map->getTag(), 0);
}

TEST_F(SceneLayerMapTest, ConvertsBetweenMapPixelsAndTiles)
{
    startBattle(2);
    SceneLayer* layer = stageLayer();
    struct Case {
        engine::Vec2 position;
        engine::Vec2 tile;
    };
    const Case cases[] = {
        {{0, 0}, {-1, -1}},          // the bottom edge is outside: row index = row count
        {{10, 639}, {0, 0}},
        {{1279.5f, 1}, {39, 19}},
        {{1280, 100}, {-1, -1}},     // the right edge is outside
        {{-10, 100}, {0, 16}},       // less than a tile left of the map truncates into column 0
        {{-40, 100}, {-1, -1}},
        {{100, 650}, {3, 0}},        // less than a tile above the map truncates into row 0
        {{100, 700}, {-1, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layer->tileCoordinateFromPos(c.position), c.tile) << c.position.x << "," << c.position.y;
    }
    EXPECT_EQ(layer->mapCoordinateFromtile({3, 14}), engine::Vec2(96, 192));
    EXPECT_EQ(layer->tileIDFromPosition({100, 20}), 2);   // ground
    EXPECT_EQ(layer->tileIDFromPosition({200, 180}), 1);  // platform
    EXPECT_EQ(layer->tileIDFromPosition({200, 300}), 0);  // air
    EXPECT_EQ(layer->tileIDFromPosition({2000, 300}), -1);
    EXPECT_EQ(layer->tileIDFromtileCoordinate({40, 0}), -1);
    EXPECT_TRUE(layer->checkIsTerrace({5, 14}));
    EXPECT_TRUE(layer->checkIsTerrace({0, 19}));
    EXPECT_FALSE(layer->checkIsTerrace({2, 3}));  // a tile with properties but no collision value
    EXPECT_FALSE(layer->checkIsTerrace({12, 9}));
}

TEST_F(SceneLayerMapTest, PlatformRowsAndTheWalkabilityGrid)
{
    startBattle(2);
    SceneLayer* layer = stageLayer();
    std::vector<int> rows;
    for (engine::Ref* row : *layer->getMapTerraceNum()) rows.push_back(static_cast<engine::Integer*>(row)->getValue());
    EXPECT_EQ(rows, (std::vector<int>{5, 9, 14, 19}));

    Map* map = layer->getPathMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getHeight(), 4);
    ASSERT_EQ(map->getWidth(), 40);
    ASSERT_NE(layer->getAstar(), nullptr);
    std::vector<std::string> grid;
    for (int y = 0; y < map->getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < map->getWidth(); ++x) row += map->value(x, y);
        grid.push_back(row);
    }
    EXPECT_EQ(grid[0], std::string(25, '0') + std::string(6, '1') + std::string(9, '0'));  // ground tiles only
    EXPECT_EQ(grid[1][11], '1');
    EXPECT_EQ(grid[1][12], '0');  // the gap in the platform cannot be crossed
    EXPECT_EQ(grid[1][13], '1');
    EXPECT_EQ(grid[3], std::string(30, '1') + std::string(10, '0'));
    EXPECT_EQ(layer->getTerraceRows()->getControlPointAtIndex(2), engine::Vec2(2, 14));

    std::vector<int> left;
    for (engine::Ref* row : *layer->getMapTerraceNum(6, ACTION_LEFT)) left.push_back(static_cast<engine::Integer*>(row)->getValue());
    EXPECT_EQ(left, (std::vector<int>{9, 14, 19}));
    std::vector<int> right;
    for (engine::Ref* row : *layer->getMapTerraceNum(31, ACTION_RIGHT)) right.push_back(static_cast<engine::Integer*>(row)->getValue());
    EXPECT_TRUE(right.empty());
}

TEST_F(SceneLayerMapTest, SpawnPointsBySlot)
{
    startBattle(2);
    SceneLayer* layer = stageLayer();
    EXPECT_EQ(layer->getNpcPositionWithNpc(NPC_TYPE_PLAYER, 7), engine::Vec2(320, 192));
    EXPECT_EQ(layer->getNpcPositionWithNpc(NPC_TYPE_ENEMY, 0), engine::Vec2(600, 32));
    EXPECT_EQ(layer->getNpcPositionWithNpc(NPC_TYPE_ENEMY, 1), engine::Vec2(96, 32));
    EXPECT_EQ(layer->getNpcPositionWithNpc(NPC_TYPE_ENEMY, 2), engine::Vec2(600, 32));
    EXPECT_EQ(layer->getNpcPositionWithNpc(NPC_TYPE_ENEMY, 3), engine::Vec2(96, 32));
    EXPECT_EQ(layer->getNpcPositionWithNpc(5, 0), engine::Vec2());
}

// A map as large as the window without a collision layer or spawn objects.
TEST_F(SceneLayerMapTest, BareMapAssertsItsMissingSpawnsAndHasNoGround)
{
    chooseBattle(1);
    GameData::sharedGameData()->setLayerId(102);
    SceneLayer* layer = SceneLayer::createSceneLayer(100, 102, kHero, nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(logged("Assert failed: protegonist position is not found!"));
    EXPECT_TRUE(logged("Classes/RHGameLayer/SceneLayer function:getNpcPositionWithNpc line:464"));
    EXPECT_EQ(layer->getMyPoint(), engine::Vec2());
    logLines.clear();
    EXPECT_EQ(layer->getNpcPositionWithNpc(NPC_TYPE_ENEMY, 1), engine::Vec2());
    EXPECT_TRUE(logged("Assert failed: enemy position is not found!"));
    EXPECT_TRUE(logged("line:473"));
    EXPECT_EQ(layer->tileCoordinateFromPos({100, 100}), engine::Vec2(-1, -1));
    EXPECT_EQ(layer->tileIDFromPosition({100, 100}), -1);
    EXPECT_EQ(layer->getMapTerraceNum()->count(), 0u);
    EXPECT_EQ(layer->getPathMap()->getHeight(), 0);

    // The camera cannot move a map that is exactly the window.
    layer->addPlayerIntoMap({500, 300}, PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(kHero));
    ASSERT_NE(layer->getUserPlayer(), nullptr);
    layer->getUserPlayer()->setPosition(700, 400);
    layer->setGameWorldPosition();
    EXPECT_EQ(layer->getWorldX(), 0);
    EXPECT_EQ(layer->getWorldY(), 0);
}

TEST_F(SceneLayerMapTest, CameraFollowsThePlayerAndClampsAtTheMapEdges)
{
    startBattle(2);
    SceneLayer* layer = stageLayer();
    Player* hero = player();
    ASSERT_NE(hero, nullptr);
    struct Case {
        engine::Vec2 player;
        engine::Vec2 world;
    };
    // Map 1280 × 640, window 800 × 480, hero 80 high.
    const Case cases[] = {
        {{100, 100}, {0, 0}},
        {{700, 300}, {-300, -100}},
        {{1200, 600}, {-480, -160}},
        {{1279, 639}, {-480, -160}},
        {{400, 199}, {0, 0}},
        {{401, 201}, {-1, -1}},
    };
    for (const Case& c : cases) {
        hero->setPosition(c.player);
        layer->setGameWorldPosition();
        EXPECT_EQ(engine::Vec2(layer->getWorldX(), layer->getWorldY()), c.world) << c.player.x << "," << c.player.y;
        EXPECT_EQ(layer->getTiledMap()->getPosition(), c.world);
    }
}

// The fixture map is 160 points taller than the window and the spawn lies
// in its lower part: placing and respawning the player move the camera.
TEST_F(SceneLayerMapTest, CameraIsSetWhenThePlayerIsPlacedAndRespawns)
{
    chooseBattle(2);
    engine::Scene* scene = GameMainScene::scene();  // placed, no frame run yet
    auto* main = dynamic_cast<GameMainScene*>(scene->getChildren().front());
    ASSERT_NE(main, nullptr);
    SceneLayer* layer = main->getMySceneLayer();
    ASSERT_NE(layer->getUserPlayer(), nullptr);
    EXPECT_EQ(layer->getTiledMap()->getPosition(), engine::Vec2(0, 0));

    engine::Director::shared().runWithScene(scene);
    frames(1);
    Player* hero = player();
    hero->setPosition(1100, 600);
    layer->setGameWorldPosition();
    EXPECT_EQ(layer->getTiledMap()->getPosition(), engine::Vec2(-480, -160));
    hero->setPosition(1100, 32);  // over the open end of the ground
    for (int i = 0; i < 200 && !hero->isDead(); ++i) frames(1);
    ASSERT_TRUE(hero->isDead());
    for (int i = 0; i < 200 && hero->isDead(); ++i) frames(1);
    ASSERT_FALSE(hero->isDead());
    EXPECT_EQ(layer->getTiledMap()->getPosition(), engine::Vec2(0, 0));
}

} // namespace
} // namespace battletest
