#include "RHGameLayer/ResultRank.h"

#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureAnimation.h"
#include "engine/nodes/ArmatureDataManager.h"

namespace ResultRank {

int storyScore()
{
    const GameData* data = GameData::sharedGameData();
    int score = data->getHasCast() == 1 ? 6 : 4;
    if (data->getHasGunBullet() == 1) score += 2;
    if (data->getThreeSkill() == 1) score += 2;
    score += data->getNoDeath() == 1 ? 2 : -2;
    return score - data->getNoHit() - data->getBeHit();
}

RankBand bandForStoryScore(int score)
{
    // The best play (every flag, no hits) scores 11 or 12: it earns the top
    // band rather than falling off the end of it.
    if (score >= 7) return {2, 45, 100};
    if (score >= 4) return {1, 30, 90};
    if (score >= 2) return {0, 15, 90};
    return {};
}

RankBand bandForChallenge(int challengeId, int best, int result)
{
    if (challengeId == 0) {
        if (result <= best) return {2, 0, 100};
        return {result - best <= 2 ? 1 : 0, 0, 90};
    }
    // A result of exactly 20 belongs to the middle band; leaving it out
    // would show no rank for a perfectly ordinary run.
    if (result >= 30) return {2, 0, 100};
    if (result >= 20) return {1, 0, 90};
    if (result >= 10) return {0, 0, 90};
    return {};
}

engine::Armature* showRank(engine::Node* parent, const RankBand& band)
{
    engine::ArmatureDataManager::shared().addArmatureFileInfo("SSS0.png", "SSS0.plist", "SSS.ExportJson");
    engine::Armature* rank = engine::Armature::create("SSS");
    if (!rank) {
        engine::logError("SSS.ExportJson: no armature SSS for the result rank");
        return nullptr;
    }
    if (band.movementIndex >= 0) {
        const engine::Size visible = engine::Director::shared().getVisibleSize();
        rank->setPosition(visible.width / 5 * 4 - band.xOffset, visible.height * 0.5f - 45);
        rank->getAnimation()->playByIndex(band.movementIndex);
    }
    if (parent) parent->addChild(rank);
    return rank;
}

} // namespace ResultRank
