// The player's timed status effects. Values are assigned rather than
// accumulated, and every listed buff brings its own removal timer; the
// timers are actions on the player, so stopping the player's actions (a
// skill release does) leaves the current values in place.
#include "actors/Player.h"

#include "RHGameLayer/SceneLayer.h"
#include "data/BuffDataManager.h"
#include "data/SkillData.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace {
// The two passes split the kinds: 0 to 4 take effect at release, 5 to 9 after the transformation.
// A new kind needs a place in one of these ranges and a case in both applyBuffKind and removeBuff.
constexpr int kLastReleaseKind = 4;
constexpr int kFirstDebuffKind = 5;
constexpr int kLastKind = 9;
constexpr int kStandAnimation = 0;

// Effects are percentages turned into a factor around 1: 20 gives 1.2 here and 0.8 from loweredBy,
// and a lowering of 100 gives 0.
float raisedBy(int effect) { return static_cast<float>(1.0 + effect / 100.0); }
float loweredBy(int effect) { return static_cast<float>(1.0 - effect / 100.0); }
// A removal still counts down while it is running on the player.
bool isPending(const engine::ActionInterval& removal) { return removal.getTarget() && !removal.isDone(); }
} // namespace

void Player::addBuff() { runBuffPass(0, kLastReleaseKind); }

void Player::addDebuff() { runBuffPass(kFirstDebuffKind, kLastKind); }

void Player::runBuffPass(int firstKind, int lastKind)
{
    if (!_skill) return;
    const SkillData::BuffIdList list = _skill->getBuffArr();
    if (!list || list->empty()) return;
    // The list holds references, so finished or stopped removals stay in it until they are swept
    // out here, before new ones join.
    _buffTimers.erase(std::remove_if(_buffTimers.begin(), _buffTimers.end(),
                                     [](const BuffTimer& timer) { return !isPending(*timer.removal); }),
                      _buffTimers.end());
    for (int id : *list) {
        BuffData* buff = BuffDataManager::sharedBuffManager()->getbuffDataWithBuffId(id);
        if (!buff) {
            engine::logError("Player: skill %d lists buff %d, which the buff catalogue does not hold",
                             _skill->getSkillId(), id);
            continue;
        }
        const int kind = buff->getBuffType();
        if (kind >= firstKind && kind <= lastKind) applyBuffKind(kind, buff->getEffect());
        // Every listed buff resets its kind, whichever pass applied it.
        engine::Sequence* removal = engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(buff->getTime())),
            engine::CallFunc::create([this, kind] { removeBuff(kind); }));
        // The player runs the same object that the list keeps, which lets pendingBuffs read its
        // progress later.
        runAction(removal);
        _buffTimers.push_back({kind, engine::RefPtr<engine::ActionInterval>(removal)});
    }
}

std::vector<Player::PendingBuff> Player::pendingBuffs() const
{
    std::vector<PendingBuff> pending;
    for (const BuffTimer& timer : _buffTimers) {
        if (!isPending(*timer.removal)) continue;
        // A 5 second buff that has run for 2 seconds reports 3.
        const float left = timer.removal->getDuration() - timer.removal->getElapsed();
        pending.push_back({timer.kind, left > 0 ? left : 0});
    }
    return pending;
}

// Kinds 1, 2, 7 and 8 share _speedFactor and the last one applied wins: 20 percent up, then 30
// percent down leaves 0.7, not 0.84.
void Player::applyBuffKind(int kind, int effect)
{
    switch (kind) {
    case 0: _invincible = true; break;
    case 1:
    case 2: _speedFactor = raisedBy(effect); break;
    case 3: _attackCoeff = raisedBy(effect); break;
    case 4: _hurtCoeff = loweredBy(effect); break;
    // The stun acts through the stage layer's touch switch as well as the flag, so removeBuff has
    // to undo both.
    case 5:
        _stunned = true;
        if (_sceneLayer) _sceneLayer->setAllMyTouchDisble();
        updateAnimation(kStandAnimation);
        break;
    case 6: _rooted = true; break;
    case 7:
    case 8: _speedFactor = loweredBy(effect); break;
    case 9: _buffMarked = true; break;
    default: break;
    }
}

// Resets the value outright, whichever buff set it: the removal of kind 1 also returns a speed set
// by kind 7 to 1.
void Player::removeBuff(int kind)
{
    switch (kind) {
    case 0: _invincible = false; break;
    case 1:
    case 2:
    case 7:
    case 8: _speedFactor = 1.0f; break;
    case 3: _attackCoeff = 1.0f; break;
    case 4: _hurtCoeff = 1.0f; break;
    case 5:
        _stunned = false;
        if (_sceneLayer) _sceneLayer->setAllMyTouchEnble();
        break;
    case 6: _rooted = false; break;
    case 9: _buffMarked = false; break;
    default: break;
    }
}
