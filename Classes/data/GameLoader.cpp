#include "data/GameLoader.h"

#include "data/AchieveDataManager.h"
#include "data/BuffDataManager.h"
#include "data/ChallengeDataManager.h"
#include "data/EnemyDataManager.h"
#include "data/GameData.h"
#include "data/GameTool.h"
#include "data/GunDataManager.h"
#include "data/LoginRewardDataManager.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "data/SaveFile.h"
#include "data/SkillDataManager.h"
#include "data/TalkDataManager.h"
#include "data/TextNumber.h"
#include "data/UserDataManager.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/formats/Plist.h"
#include "engine/platform/FileUtils.h"

#include <vector>

using engine::Dictionary;
using engine::RefPtr;

namespace {

// Catalogue values are texts; a missing key (or a missing entry) reads as
// 0 or the empty text.
const std::string& textOf(const Dictionary* entry, const char* key)
{
    static const std::string empty;
    return entry ? entry->valueForKey(key)->getString() : empty;
}

int intOf(const Dictionary* entry, const char* key)
{
    return leadingInt(textOf(entry, key));
}

int intOf(const Dictionary* entry, const std::string& key)
{
    return entry ? leadingInt(entry->valueForKey(key)->getString()) : 0;
}

float floatOf(const Dictionary* entry, const char* key)
{
    return entry ? entry->valueForKey(key)->floatValue() : 0.0f;
}

bool holdsNumber(const engine::Ref* stored)
{
    const auto* text = dynamic_cast<const engine::String*>(stored);
    return text && isLeadingIntText(text->getString());
}

// A saved number that is not a number (a dictionary, a text without digits)
// would read as 0 and be overwritten by the next save: the file is copied
// aside first, and the value in memory becomes the 0 it reads as, so the
// copy is made once. `keys` empty: every value of `values` is a number.
void keepNonNumbersAside(Dictionary* values, const std::vector<std::string>& keys, const char* file,
                         const std::string& where)
{
    std::vector<std::string> bad;
    if (keys.empty()) {
        for (const auto& [key, value] : *values) {
            if (!holdsNumber(value)) bad.push_back(key);
        }
    } else {
        for (const std::string& key : keys) {
            const engine::Ref* stored = values->objectForKey(key);
            if (stored && !holdsNumber(stored)) bad.push_back(key);
        }
    }
    if (bad.empty()) {
        return;
    }
    const std::string path = GameTool::writablePathFor(file);
    const std::string copy = engine::FileUtils::keepDamagedFile(path, engine::FileUtils::DamagedFileAction::Copy);
    for (const std::string& key : bad) {
        engine::logError("GameLoader: %s: %sno number under \"%s\"; it reads as 0%s%s", path.c_str(), where.c_str(),
                         key.c_str(), copy.empty() ? "" : ", the file is kept as ", copy.c_str());
        values->setObject(engine::String::create("0"), key);
    }
}

// A writable file of id → number as a handle on its held dictionary; an
// unreadable one reads as empty so the records fall back to 0
// (getWritableData has logged why).
RefPtr<Dictionary> writable(const char* name)
{
    RefPtr<Dictionary> dic(savefile::document(name));
    if (!dic) {
        return RefPtr<Dictionary>(Dictionary::create());
    }
    keepNonNumbersAside(dic.get(), {}, name, "");
    return dic;
}

RefPtr<Dictionary> resource(const char* name)
{
    RefPtr<Dictionary> dic = GameTool::sharedGameTool()->getDataWithPlist(name);
    if (!dic) {
        engine::logError("GameLoader: %s yields no dictionary; its records are not loaded", name);
    }
    return dic;
}

// The entry of an id fetched again under the id's decimal text, so a
// non-canonical key ("012") is noticed instead of read as an empty entry.
Dictionary* canonicalEntry(const Dictionary* root, const std::string& key, int id, const char* fileName)
{
    Dictionary* entry = root->dictionaryForKey(std::to_string(id));
    if (!entry) {
        engine::logError("GameLoader: %s: entry \"%s\" is not an entry under the decimal id %d; skipped", fileName,
                         key.c_str(), id);
    }
    return entry;
}

Dictionary* entryAsGiven(const Dictionary* root, const std::string& key, const char* fileName)
{
    Dictionary* entry = root->dictionaryForKey(key);
    if (!entry) {
        engine::logError("GameLoader: %s: value under \"%s\" is not a dictionary; skipped", fileName, key.c_str());
    }
    return entry;
}

} // namespace

GameLoader* GameLoader::shareGameLoader()
{
    static GameLoader loader;
    return &loader;
}

Dictionary* GameLoader::getNewDictionary()
{
    Dictionary* dic = Dictionary::create();
    dic->retain();
    return dic;
}

void GameLoader::loadingPlist()
{
    // No save is being written while the catalogues load, so a temporary
    // file found now was left by a save that a kill interrupted.
    savefile::removeInterruptedSaves();
    loadProfiles();
    loadCharacters();
    loadSkills();
    loadWeapons();
    loadMapsAndStages();
    loadAchievements();
    loadEnemies();
    loadChallenges();
    loadBuffs();
    loadLoginRewards();
    loadDialogue();
    makeRankingNamesOnce();
}

void GameLoader::loadProfiles()
{
    const char* file = "playerInfoList.plist";
    Dictionary* root = savefile::document(file);
    if (!root) {
        return;
    }
    for (const auto& [key, value] : *root) {
        Dictionary* entry = entryAsGiven(root, key, file);
        if (!entry) {
            continue;
        }
        keepNonNumbersAside(entry, {"coin", "LV", "experience", "gender"}, file, "profile " + key + " holds ");
        UserData* user = UserData::create();
        user->setUserId(leadingInt(key));
        user->setCoin(intOf(entry, "coin"));
        user->setLevel(intOf(entry, "LV"));
        user->setExp(intOf(entry, "experience"));
        user->setUserName(textOf(entry, "name"));
        user->setIcon(textOf(entry, "icon"));
        user->setGender(intOf(entry, "gender"));
        UserDataManager::sharedUserManager()->insertOrUpdateUserData(user, key);
    }
}

void GameLoader::loadCharacters()
{
    const char* file = "playerList.plist";
    RefPtr<Dictionary> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    RefPtr<Dictionary> handGuns = writable("myhandgun.plist");
    RefPtr<Dictionary> guns = writable("mygun.plist");
    RefPtr<Dictionary> casts = writable("mycast.plist");
    RefPtr<Dictionary> skills = writable("skillsave.plist");
    RefPtr<Dictionary> locks = writable("playerOpen.plist");

    for (const auto& [key, value] : *catalogue) {
        const int id = leadingInt(key);
        Dictionary* entry = canonicalEntry(catalogue.get(), key, id, file);
        if (!entry) {
            continue;
        }
        Character* c = Character::create();
        c->setCharacterId(id);
        c->setPlayerEnName(textOf(entry, "animationName"));
        c->setDescription(textOf(entry, "discreption"));
        c->setModelIcon(textOf(entry, "modelIcon"));
        c->setGender(intOf(entry, "gender"));
        c->setHandGunType(intOf(entry, "handGunType"));
        c->setGunType(intOf(entry, "gunType"));
        c->setCastType(intOf(entry, "castType"));
        c->setCastNumber(intOf(entry, "castNumber"));
        c->setClothingId(intOf(entry, "clothingId"));
        c->setClothingType(intOf(entry, "clothingType"));
        c->setOpenCondition(intOf(entry, "openContion"));
        c->setDifficulty(intOf(entry, "difficulty"));
        c->setPower(intOf(entry, "power"));
        c->setControlTime(intOf(entry, "controltime"));
        c->setLife(intOf(entry, "life"));
        c->setPrice(intOf(entry, "price"));
        c->setDefense(intOf(entry, "defense"));
        c->setOpenDes(textOf(entry, "openDiscreption"));
        c->setName(textOf(entry, "playerName"));
        c->setResHeadOne(textOf(entry, "head1"));
        c->setResHeadTwo(textOf(entry, "head2"));

        c->setSkillId(intOf(skills.get(), key));
        c->setHandGunId(intOf(handGuns.get(), key));
        c->setGunId(intOf(guns.get(), key));
        c->setCastWeaponId(intOf(casts.get(), key));
        c->setWhetherOpen(intOf(locks.get(), key));
        PlayerDataManager::sharedPlayerDataManager()->insertOrUpdatePlayerData(c, key);
    }
}

void GameLoader::loadSkills()
{
    const char* file = "skillList.plist";
    RefPtr<Dictionary> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    for (const auto& [key, value] : *catalogue) {
        const int id = leadingInt(key);
        Dictionary* entry = canonicalEntry(catalogue.get(), key, id, file);
        if (!entry) {
            continue;
        }
        SkillData* s = SkillData::create();
        s->setskillType(intOf(entry, "skillType"));
        s->setSkillName(textOf(entry, "skillName"));
        s->setSkillDescription(textOf(entry, "skillDescription"));
        s->setSkillLV(intOf(entry, "skillLV"));
        s->setSkillIcon(textOf(entry, "skillIcon"));
        s->setNextSkillId(intOf(entry, "nextSkillId"));
        s->setDamageType(intOf(entry, "DamageType"));
        s->setDamage(intOf(entry, "Damage"));
        s->setRegion(intOf(entry, "region"));
        s->setSkillRange(intOf(entry, "skillrange"));
        s->setDistance(intOf(entry, "Distance"));
        s->setBuff(textOf(entry, "buff"));
        s->setItem(intOf(entry, "item"));
        s->setAmount(intOf(entry, "amount"));
        s->setCoolDown(intOf(entry, "cooldown"));
        s->setSkillPoint(intOf(entry, "skillpoint"));
        SkillDataManager::sharedSkillDataManager()->insertOrUpdateSkillData(s, std::to_string(id));
    }
}

void GameLoader::loadWeapons()
{
    const char* file = "gunList.plist";
    RefPtr<Dictionary> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    RefPtr<Dictionary> owned = writable("gunOpen.plist");
    for (const auto& [key, value] : *catalogue) {
        const int id = leadingInt(key);
        Dictionary* entry = canonicalEntry(catalogue.get(), key, id, file);
        if (!entry) {
            continue;
        }
        GunData* g = GunData::create();
        g->setGunId(id);
        g->setInGameIcon(textOf(entry, "inGameIcon"));
        g->setWhetherOpen(intOf(owned.get(), key));
        g->setWeaponIcon(textOf(entry, "weaponIcon"));
        g->setBigWeaponIcon(textOf(entry, "big_weaponIcon"));
        g->setGunType(intOf(entry, "gunType"));
        g->setAttack(intOf(entry, "attack"));
        g->setShootintDistance(intOf(entry, "shootingDistance"));
        g->setSpeed(floatOf(entry, "speed"));
        g->setReload(intOf(entry, "reload"));
        g->setRecoil(intOf(entry, "recoil"));
        g->setAmmunition(intOf(entry, "ammunition"));
        g->setDurable(intOf(entry, "durable"));
        g->setFreeze(intOf(entry, "freeze"));
        g->setFrozen(intOf(entry, "frozen"));
        g->setDizzy(intOf(entry, "dizzy"));
        g->setSpeedUp(intOf(entry, "speedUp"));
        g->setSlowDown(intOf(entry, "slowDown"));
        g->setPrice(intOf(entry, "price"));
        g->setModel(intOf(entry, "model"));
        g->setSound(intOf(entry, "sound"));
        g->setFireCD(intOf(entry, "fireCD"));
        g->setBulletType(intOf(entry, "bulletType"));
        g->setEnergy(intOf(entry, "power"));
        g->setSpecilType(intOf(entry, "Special"));
        g->setActionFlag(intOf(entry, "actionFlag"));
        g->setName(textOf(entry, "name"));
        GunDataManager::sharedGunDataManager()->insertOrUpdateGunData(g, std::to_string(id));
    }
}

void GameLoader::loadMapsAndStages()
{
    const char* file = "stageList.plist";
    RefPtr<Dictionary> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    RefPtr<Dictionary> mapLocks = writable("mapLock.plist");
    RefPtr<Dictionary> stageLocks[5];
    RefPtr<Dictionary> stageClears[5];
    for (int n = 0; n < 5; ++n) {
        const int mapId = (n + 1) * 100;
        stageLocks[n] = writable(MapDataManager::stageLockFileForMap(mapId).c_str());
        stageClears[n] = writable(MapDataManager::stageClearFileForMap(mapId).c_str());
    }

    for (const auto& [key, value] : *catalogue) {
        const int mapId = leadingInt(key);
        Dictionary* entry = canonicalEntry(catalogue.get(), key, mapId, file);
        if (!entry) {
            continue;
        }
        auto* map = new MapData();
        map->init();
        Dictionary* stages = getNewDictionary();

        map->setMapId(mapId);
        map->setMapName(textOf(entry, "mapName"));
        map->setIsLock(intOf(mapLocks.get(), key));
        map->setOpenIcon(textOf(entry, "openIcon"));
        map->setCloseIcon(textOf(entry, "closeIcon"));
        map->setOpenVec(GameTool::splitStr(textOf(entry, "openRole"), "|"));

        // Only the five story maps have stage flag files; other maps keep 0.
        const bool storyMap = !MapDataManager::stageLockFileForMap(mapId).empty();
        const Dictionary* lockFile = storyMap ? stageLocks[mapId / 100 - 1].get() : nullptr;
        const Dictionary* clearFile = storyMap ? stageClears[mapId / 100 - 1].get() : nullptr;

        if (Dictionary* stageList = entry->dictionaryForKey("stage")) {
            for (const auto& [stageKey, stageValue] : *stageList) {
                const int layerId = leadingInt(stageKey);
                Dictionary* s = canonicalEntry(stageList, stageKey, layerId, file);
                if (!s) {
                    continue;
                }
                StageData* stage = StageData::create();
                stage->setLayerId(layerId);
                stage->setTalkVec(GameTool::splitStr(textOf(s, "talk"), "|"));
                stage->setStageName(textOf(s, "layerName"));
                stage->setStageLV(intOf(s, "stageLV"));
                stage->setEnemyIdStr(textOf(s, "enemyId"));
                stage->setBatchNum(intOf(s, "batchNumber"));
                stage->setBossBatchNum(intOf(s, "bossBatchNumber"));
                stage->setPassCondition(intOf(s, "passCondition"));
                stage->setIsLock(intOf(lockFile, stageKey));
                stage->setIsClear(intOf(clearFile, stageKey));
                stage->setOpenIcon(textOf(s, "openIcon"));
                stage->setCloseIcon(textOf(s, "closeIcon"));
                stage->setTrapNum(intOf(s, "trapNumber"));
                stage->setSupplementNum(intOf(s, "suppliesDropNumber"));
                stage->setIntervalTime(intOf(s, "interval"));
                stage->setFileName(textOf(s, "stageFileName"));
                stage->setNextStage(intOf(s, "nextStage"));
                stage->setReFreshType(intOf(s, "type"));
                stage->setRefreshTime(intOf(s, "time"));
                stages->setObject(stage, std::to_string(layerId));
            }
        } else {
            engine::logError("GameLoader: %s: map %d has no \"stage\" dictionary", file, mapId);
        }

        map->setStageDataDic(stages);
        stages->release();
        MapDataManager::shareMapDataManager()->insertOrUpdateMapData(map, std::to_string(mapId));
        map->release();
    }
}

void GameLoader::loadAchievements()
{
    const char* file = "achievementList.plist";
    Dictionary* root = savefile::document(file);
    if (!root) {
        return;
    }
    for (const auto& [key, value] : *root) {
        const int id = leadingInt(key);
        Dictionary* entry = canonicalEntry(root, key, id, file);
        if (!entry) {
            continue;
        }
        AchieveData* a = AchieveData::create();
        a->setAchieveId(id);
        a->setAchieveName(textOf(entry, "achievement"));
        a->setValue(intOf(entry, "achievementValue"));
        a->setCondition(textOf(entry, "condition"));
        a->setDescription(textOf(entry, "discreption"));
        a->setNumerical(intOf(entry, "numerical"));
        a->setRegistrationType(textOf(entry, "registrationType"));
        a->setReward(intOf(entry, "reward"));
        a->setWhetherFinish(intOf(entry, "whetherComplete"));
        a->setWhetherOpen(intOf(entry, "whetherOpen"));
        AchieveDataManager::sharedAchieveDataManager()->insertOrUpdateAchieveData(a, std::to_string(id));
    }
}

void GameLoader::loadEnemies()
{
    const char* file = "enemyList.plist";
    RefPtr<Dictionary> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    for (const auto& [key, value] : *catalogue) {
        const int id = leadingInt(key);
        Dictionary* entry = canonicalEntry(catalogue.get(), key, id, file);
        if (!entry) {
            continue;
        }
        EnemyData* e = EnemyData::create();
        e->setEnemyId(id);
        e->setEnemyType(intOf(entry, "enemyType"));
        e->setEnemyEnName(textOf(entry, "animationName"));
        e->setDescription(textOf(entry, "discreption"));
        e->setEnemyAILv(intOf(entry, "enemyLV"));
        e->setHeadIcon(textOf(entry, "head"));
        e->setModelIcon(textOf(entry, "modelIcon"));
        e->setSkillId(intOf(entry, "skillId"));
        e->setSkillCD(intOf(entry, "cooldown"));
        e->setHandGunId(intOf(entry, "handGunId"));
        e->setHandGunType(intOf(entry, "handGunType"));
        e->setGunId(intOf(entry, "gunId"));
        e->setGunType(intOf(entry, "gunType"));
        e->setCastId(intOf(entry, "castWeaponId"));
        e->setCastType(intOf(entry, "castType"));
        e->setCastNum(intOf(entry, "castNumber"));
        e->setAttackDamage(intOf(entry, "attackDamage"));
        e->setAttackInterval(intOf(entry, "attackInterval"));
        e->setAttackDistance(intOf(entry, "attackDistance"));
        e->setLife(intOf(entry, "life"));
        e->setDefense(intOf(entry, "defense"));
        EnemyDataManager::shareEnemyDataManager()->insertOrUpdateEnemyData(e);
    }
}

void GameLoader::loadChallenges()
{
    const char* file = "challengeList.plist";
    Dictionary* root = savefile::document(file);
    if (!root) {
        return;
    }
    GameData* progress = GameData::sharedGameData();
    for (const auto& [key, value] : *root) {
        Dictionary* entry = entryAsGiven(root, key, file);
        if (!entry) {
            continue;
        }
        ChallengeData* c = ChallengeData::create();
        c->setChallengeId(leadingInt(key));
        c->setChalName(textOf(entry, "name"));
        c->setChalDes(textOf(entry, "description"));
        c->setMapId(intOf(entry, "mapID"));
        c->setStageId(intOf(entry, "stageID"));
        c->setProps(intOf(entry, "props"));
        c->setWeaponId(intOf(entry, "weapons"));
        switch (c->getChallengeId()) {
        case 0: c->setResult(progress->getHistoryTime()); break;
        case 1: c->setResult(progress->getSurTime()); break;
        case 2: c->setResult(progress->getKillCount()); break;
        default: break;
        }
        ChallengeDataManager::sharedChallengeDataManager()->insertOrUpdateChallengeData(c, key);
    }
}

void GameLoader::loadBuffs()
{
    const char* file = "buffList.plist";
    RefPtr<Dictionary> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    for (const auto& [key, value] : *catalogue) {
        Dictionary* entry = entryAsGiven(catalogue.get(), key, file);
        if (!entry) {
            continue;
        }
        auto* b = new BuffData();
        b->setBuffId(leadingInt(key));
        b->setBuffType(intOf(entry, "buffType"));
        b->setBuffName(textOf(entry, "buffName"));
        b->setTime(intOf(entry, "duration"));
        b->setEffect(intOf(entry, "effect"));
        b->setDescription(textOf(entry, "description"));
        BuffDataManager::sharedBuffManager()->insertOrUpdateBuffManager(b);
        b->release();
    }
}

void GameLoader::loadLoginRewards()
{
    const char* file = "loginList.plist";
    Dictionary* root = savefile::document(file);
    if (!root) {
        return;
    }
    for (const auto& [key, value] : *root) {
        Dictionary* entry = entryAsGiven(root, key, file);
        if (!entry) {
            continue;
        }
        auto* r = new LoginRewardData();
        r->init();
        r->setRewardId(leadingInt(key));
        r->setRewardType(intOf(entry, "type"));
        r->setReward(intOf(entry, "reward"));
        r->setIsReceive(intOf(entry, "receive"));
        r->setReceiveTime(textOf(entry, "date"));
        LoginRewardDataManager::sharedLoginRewardDataManager()->insertOrUpdateRewardData(r);
        r->release();
    }
}

void GameLoader::loadDialogue()
{
    const char* file = "talkList.plist";
    RefPtr<Dictionary> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    for (const auto& [key, value] : *catalogue) {
        Dictionary* entry = entryAsGiven(catalogue.get(), key, file);
        if (!entry) {
            continue;
        }
        TalkData* t = TalkData::create();
        t->setTalkId(leadingInt(key));
        t->setPlayerId(intOf(entry, "playerID"));
        t->setContent(textOf(entry, "talktxt"));
        TalkDataManager::sharedTalkDataManager()->insertOrUpdateTalkData(t, key);
    }
}

void GameLoader::makeRankingNamesOnce()
{
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string target = GameTool::writablePathFor("jiashuju.plist");
    if (files.isFileExist(target)) {
        return;
    }
    std::string text;
    if (!files.getContents("NameList.txt", text)) {
        engine::logError("GameLoader: NameList.txt cannot be read; jiashuju.plist not made");
        return;
    }
    // A line break closing the file is an editor's habit, not part of the
    // last name.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    engine::Array* names = GameTool::StringSplit(text.c_str(), '|');
    Dictionary* ranking = Dictionary::create();
    std::size_t index = 0;
    for (engine::Ref* name : *names) {
        ranking->setObject(name, std::to_string(index++));
    }
    if (!engine::plist::write(ranking, target)) {
        engine::logError("GameLoader: cannot write %s", target.c_str());
    }
}
