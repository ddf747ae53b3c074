/*
 * Plays music and effects through the audio engine, unless the player's switch for that kind is
 * off. Effects are addressed by their position in a file table. A gun shot goes from gun id to
 * effect id in effectIdForGun, then through playMyEffect, which applies the range check and the
 * switch.
 */
#include "app/SoundManager.h"

#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/formats/UserDefaults.h"

#include <iterator>

namespace {

// The position in this table is the effect id used by callers and by effectIdForGun, so inserting
// or reordering entries changes which sound each id plays. New files go at the end.
const char* const kEffectFiles[] = {
    "UI-Back.mp3",       "UI-Down.mp3",          "UI-Out.mp3",         "UI-UP.mp3",
    "UPDownend.mp3",     "ammopickup.mp3",       "Choose.mp3",         "hammer.mp3",
    "AWP.mp3",           "ak47.mp3",             "M1911.mp3",          "Glock17.mp3",
    "M16A1.mp3",         "M82a1.mp3",            "colt.mp3",           "M249.mp3",
    "M870.mp3",          "MP5.mp3",              "DustEagle.mp3",      "assassin.mp3",
    "gatlin.mp3",        "rpg.mp3",              "axe.mp3",            "bomb.mp3",
    "dead1.mp3",         "dead2.mp3",            "dead3.mp3",          "dirt.mp3",
    "drop.mp3",          "get.mp3",              "reload.mp3",         "skill.mp3",
    "bingduqianghua.mp3", "jiangzhunsheji.mp3",  "jishuhongzha.mp3",   "shanyaosheji.mp3",
    "siwanghudie.mp3",   "siwangxianjing.mp3",   "yemanchongzhuang.mp3", "zhicantuji.mp3",
    "warning.mp3",       "daziji.mp3",
};
constexpr int kLoopingEffect = 41;
constexpr int kEffectCount = static_cast<int>(std::size(kEffectFiles));
// Adding or removing a file stops the build here until the count, and with it the documented id
// range, is updated.
static_assert(kEffectCount == 42, "effect ids run from 0 to 41");

bool switchedOff(const char* key)
{
    // A key that was never stored counts as switched on.
    return engine::UserDefaults::shared().getBoolForKey(key, false);
}

} // namespace

SoundManager* SoundManager::sharedSoundManager()
{
    static SoundManager manager;
    return &manager;
}

void SoundManager::playBackground(const char* file)
{
    if (switchedOff(UserDefaultKey::kMusicClosed)) {
        return;
    }
    engine::AudioEngine::shared().playBackgroundMusic(file, true);
}

void SoundManager::playUiBackSound() { playBackground(kMenuMusic); }
void SoundManager::playGameBackSound() { playBackground(kBattleMusic); }
void SoundManager::playerDaziBackSound() { playBackground("daziji.mp3"); }

void SoundManager::playMyEffect(int id)
{
    // The range is checked before the id is used as an index, so -1 and 42 are both silent.
    if (id < 0 || id >= kEffectCount || switchedOff(UserDefaultKey::kSoundClosed)) {
        return;
    }
    engine::AudioEngine::shared().playEffect(kEffectFiles[id], id == kLoopingEffect);
}

void SoundManager::stopMyEffect(int /*id*/)
{
    if (switchedOff(UserDefaultKey::kSoundClosed)) {
        return;
    }
    // No record is kept of which sound belongs to which id, so stopping one effect cuts off the
    // others too.
    engine::AudioEngine::shared().stopAllEffects();
}

int SoundManager::effectIdForGun(int gunId)
{
    // The results are positions in kEffectFiles: gun 2002 gives 7, "hammer.mp3", and gun 2007
    // gives 8, "AWP.mp3". Three guns share 23, "bomb.mp3".
    switch (gunId) {
    case 1000: return 11;
    case 1001: return 14;
    case 1002: return 18;
    case 1003: return 19;
    case 1004: return 10;
    case 2000: return 17;
    case 2001: return 16;
    case 2002: return 7;
    case 2003: return 15;
    case 2004: return 9;
    case 2005: return 12;
    case 2006: return 13;
    case 2007: return 8;
    case 2008: return 20;
    case 3000: return 21;
    case 3001: return 22;
    case 4000:
    case 4001:
    case 4002: return 23;
    default: return -1;
    }
}

void SoundManager::playGunSoundWithGunId(int gunId)
{
    const int effect = effectIdForGun(gunId);
    if (effect >= 0) {
        playMyEffect(effect);
    }
}
