#include "data/StageData.h"

#include "data/GameTool.h"

void StageData::setEnemyIdStr(const std::string& text)
{
    setEnemyBackup(GameTool::splitStr(text, ","));
    setEnemyVec(GameTool::splitStr(text, ","));
    setEnemyNum(static_cast<int>(_enemyVec.size()));
    _enemyIdStr = text;
}
