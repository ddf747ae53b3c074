// The stage layer's side of path finding: one search for one enemy at a
// time, its next step handed to the enemy's decision rule.
#include "RHGameLayer/SceneLayer.h"

#include "actors/Astar.h"
#include "actors/Enemy.h"
#include "actors/Map.h"
#include "actors/Player.h"
#include "data/EnemyData.h"
#include "engine/core/Director.h"

namespace {

// Positions are lower-left corners: two columns on is under the body.
constexpr int kBodyColumns = 2;

} // namespace

void SceneLayer::getMapPath(int enemyTag)
{
    if (Enemy* enemy = getEnemy(enemyTag))
        getMapPath(*enemy);
}

void SceneLayer::getMapPath(Enemy& enemyInHand)
{
    Enemy* enemy = &enemyInHand;
    if (!_pathEnabled || !_astar || !_player)
        return;
    const EnemyData* data = enemy->getMyData();
    engine::Vec2 target = _player->getPosition();
    if (data && data->getEnemyAILv() > 1 && _supplyBox)
        target = _supplyBox->getPosition();
    const engine::Vec2 targetTile = tileCoordinateFromPos(engine::Vec2(target.x, target.y - 20));
    if (_player->getJumpState() != JUMP_GROUNDED || _player->getFallSpeed() < -1) {
        enemy->moveStop();
        return;
    }
    const engine::Vec2 enemyTile = tileCoordinateFromPos(engine::Vec2(enemy->getPositionX(), enemy->getPositionY() - 20));
    int startX = 0, startY = 0, goalX = 0, goalY = 0;
    for (std::size_t i = 0; i < _terraceRows->count(); ++i) {
        const engine::Vec2 entry = _terraceRows->getControlPointAtIndex(i);
        if (enemyTile.y == entry.y) {
            startX = static_cast<int>(enemyTile.x) + kBodyColumns;
            startY = static_cast<int>(entry.x);
        }
        if (targetTile.y == entry.y) {
            goalX = static_cast<int>(targetTile.x) + kBodyColumns;
            goalY = static_cast<int>(entry.x);
        }
    }
    // Enemies on the same tiles ask for the same route several times a
    // frame; the grid does not change during a battle, so one search each.
    _astar->beginRouteEpoch(engine::Director::shared().getTotalFrames());
    _astar->findpath(startX, startY, goalX, goalY);
    // The first step goes unused when the search succeeds, so the enemy is
    // sent the second; a failed search is retried two columns to the left.
    if (!_astar->usingPath()) {
        _astar->findpath(startX, startY, goalX - kBodyColumns, goalY);
        if (_astar->stackEmpty()) {
            // No route along the grid (the platforms it stands on are cut off
            // by a gap, or the target stands off the platform rows): without
            // a step the enemy would keep its last command, standing or
            // pacing for good. It heads for the target instead, jumping or
            // dropping where the target is higher or lower, as it does when
            // it stands in the target's column. An enemy pushed partly past
            // the map's left side has no tile of its own but still stands on
            // the edge column: it walks back the same way.
            if (targetTile.x >= 0 && (enemyTile.x >= 0 || enemy->getPositionX() < 0))
                enemy->simpleEnemy_AI(targetTile);
            return;
        }
    }
    setMovePath(*enemy);
}

void SceneLayer::setMovePath(int enemyTag)
{
    if (Enemy* enemy = getEnemy(enemyTag))
        setMovePath(*enemy);
}

void SceneLayer::setMovePath(Enemy& enemy)
{
    if (!_astar)
        return;
    const AstarItem* step = _astar->usingPath();
    if (!step)
        return;
    engine::Vec2 point;
    for (std::size_t i = 0; i < _terraceRows->count(); ++i) {
        const engine::Vec2 entry = _terraceRows->getControlPointAtIndex(i);
        if (static_cast<int>(entry.x) == step->gety()) {
            point = engine::Vec2(static_cast<float>(step->getx() - kBodyColumns), entry.y);
            break;
        }
    }
    enemy.simpleEnemy_AI(point);
}

void SceneLayer::resetPath()
{
    if (_astar)
        _astar->reset();
}
