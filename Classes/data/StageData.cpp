/*
 * Derives two equal lists and their count from a stage's enemy text: "1|2,3|4" counts 2.
 */
#include "data/StageData.h"

#include "data/GameTool.h"

#include <utility>

void StageData::setEnemyIdStr(const std::string& text)
{
    TextList enemies = GameTool::splitStr(text, ",");
    setEnemyBackup(enemies);
    setEnemyVec(std::move(enemies));
    setEnemyNum(static_cast<int>(_enemyVec.size()));
    _enemyIdStr = text;
}
