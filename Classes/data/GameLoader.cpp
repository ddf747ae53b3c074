/*
 * Reads the game's catalogues and save files and turns their entries into records held by the data
 * managers. Read-only catalogues come through resource(), while files that also carry saved state
 * come through savefile::document() or writable(). Each loader walks the entries of its file,
 * checks the entry, fills a record from a table pairing file keys with setters, adds any flags
 * from separate save files and hands the record to its manager. loadingPlist() runs them in a
 * fixed order, profiles first, because the challenge step needs GameData, which reads profile 1
 * when it is created. A missing file or a bad entry is logged or skipped and the rest of the load
 * goes on.
 */
#include "data/GameLoader.h"

#include "data/AchieveDataManager.h"
#include "data/BuffDataManager.h"
#include "data/ChallengeDataManager.h"
#include "data/EnemyDataManager.h"
#include "data/GameData.h"
#include "data/GameTool.h"
#include "data/GunDataManager.h"
#include "data/KeptCatalogues.h"
#include "data/LoginRewardDataManager.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "data/RecordFields.h"
#include "data/SaveFile.h"
#include "data/SkillDataManager.h"
#include "data/TalkDataManager.h"
#include "data/TextNumber.h"
#include "data/UserDataManager.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/formats/Plist.h"
#include "engine/formats/PlistDocument.h"
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using engine::Dictionary;
using engine::RefPtr;
using engine::plist::Value;

namespace {

// Save values are texts; a missing key (or a missing file) reads as 0.
int intOf(const Dictionary* values, std::string_view key)
{
    return values ? leadingInt(values->valueForKey(key)->getString()) : 0;
}

bool holdsNumber(const engine::Ref* stored)
{
    // The cast yields null for a null pointer as well as for another type, so both count as no
    // number.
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
    // The bad keys are gathered first and replaced in a later loop, so the dictionary is not
    // changed while it is being walked.
    std::vector<std::string> bad;
    if (keys.empty()) {
        for (const auto& [key, value] : *values) {
            if (!holdsNumber(value)) bad.push_back(key);
        }
    } else {
        for (const std::string& key : keys) {
            const engine::Ref* stored = values->objectForKey(key);
            // With a key list, an absent key is no damage: it already reads as 0 and there is
            // nothing to save from being overwritten. Only a value that is present and is no
            // number counts.
            if (stored && !holdsNumber(stored)) bad.push_back(key);
        }
    }
    if (bad.empty()) {
        return;
    }
    const std::string path = GameTool::writablePathFor(file);
    // One copy serves all the bad keys and must be made while the file still has its old content.
    // An empty result means there is no copy to name, and the messages below then leave that part
    // out.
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
    // The handle points at the held dictionary itself, so the zeros put in by the check below are
    // seen by later readers of the same file in this run.
    RefPtr<Dictionary> dic(savefile::document(name));
    if (!dic) {
        return RefPtr<Dictionary>(Dictionary::create());
    }
    keepNonNumbersAside(dic.get(), {}, name, "");
    return dic;
}

// A read-only catalogue of the resources; null (logged) when it cannot be
// read or holds no dictionary.
std::shared_ptr<const engine::plist::Document> resource(const char* name)
{
    bool readable = true;
    // The document alone cannot tell an unreadable file from a readable one without a dictionary,
    // so the flag reports the first case separately. The callers only test the result for null and
    // leave their records unloaded.
    std::shared_ptr<const engine::plist::Document> document = keptcatalogues::dictionary(name, readable);
    if (!readable) {
        engine::logError("GameLoader: resource %s cannot be read", name);
    }
    if (!document) {
        engine::logError("GameLoader: %s yields no dictionary; its records are not loaded", name);
    }
    return document;
}

// The entry of an id fetched again under the id's decimal text, so a
// non-canonical key ("012") is noticed instead of read as an empty entry.
// A canonical key's entry is the value beside it.
Value canonicalEntry(const Value& root, const Value::Entry& pair, const std::string& decimal, const char* fileName)
{
    // For the key "12" the value beside it is used without a search. For "012" the decimal is
    // "12", so the root is searched for "12": if that is absent the entry is skipped, and if it
    // exists its content is used, not that of "012".
    const Value entry = pair.key == decimal ? pair.value : root.find(decimal);
    if (!entry.isDict()) {
        engine::logError("GameLoader: %s: entry \"%.*s\" is not an entry under the decimal id %s; skipped", fileName,
                         static_cast<int>(pair.key.size()), pair.key.data(), decimal.c_str());
        // The empty value tests false, which is how the callers know to go on with the next entry.
        return Value();
    }
    return entry;
}

// The same check for files held as a Dictionary. It fetches by the decimal id in each case, so a
// null result covers both a non-canonical key and a value that is no dictionary.
Dictionary* canonicalEntry(const Dictionary* root, const std::string& key, int id, const char* fileName)
{
    Dictionary* entry = root->dictionaryForKey(std::to_string(id));
    if (!entry) {
        engine::logError("GameLoader: %s: entry \"%s\" is not an entry under the decimal id %d; skipped", fileName,
                         key.c_str(), id);
    }
    return entry;
}

// For catalogues whose keys are not checked against their decimal form, such as buffs and
// dialogue: only the kind of the value matters.
bool isEntry(const Value::Entry& pair, const char* fileName)
{
    if (!pair.value.isDict()) {
        engine::logError("GameLoader: %s: value under \"%.*s\" is not a dictionary; skipped", fileName,
                         static_cast<int>(pair.key.size()), pair.key.data());
        return false;
    }
    return true;
}

// Looks the entry up under the key exactly as the file writes it, for files whose records are
// stored under that same text or take their id from it.
Dictionary* entryAsGiven(const Dictionary* root, const std::string& key, const char* fileName)
{
    Dictionary* entry = root->dictionaryForKey(key);
    if (!entry) {
        engine::logError("GameLoader: %s: value under \"%s\" is not a dictionary; skipped", fileName, key.c_str());
    }
    return entry;
}

// The setter is a template argument, so each use yields a plain function that a table row can
// point to. It serves the fields that hold a list: the text is cut at each "|" before it is passed
// on.
template <auto Set>
void fillList(typename recordfields::SetterOf<decltype(Set)>::Owner& record, std::string_view text)
{
    (record.*Set)(GameTool::splitStr(std::string(text), "|"));
}

// Each table is in the order the shipped catalogues write their keys.
const FieldRule<UserData> kProfileFields[] = {
    field<&UserData::setCoin>("coin"),         field<&UserData::setLevel>("LV"),
    field<&UserData::setExp>("experience"),    field<&UserData::setUserName>("name"),
    field<&UserData::setIcon>("icon"),         field<&UserData::setGender>("gender"),
};

// The key texts must match the files letter by letter, odd spellings included, so a key changed
// here must change in the catalogue too. Skill, weapon ids and the open flag are not in the table
// because loadCharacters takes them from save files.
const FieldRule<Character> kCharacterFields[] = {
    field<&Character::setPlayerEnName>("animationName"),
    field<&Character::setDescription>("discreption"),
    field<&Character::setGender>("gender"),
    field<&Character::setHandGunType>("handGunType"),
    field<&Character::setGunType>("gunType"),
    field<&Character::setCastType>("castType"),
    field<&Character::setCastNumber>("castNumber"),
    field<&Character::setClothingId>("clothingId"),
    field<&Character::setClothingType>("clothingType"),
    field<&Character::setOpenCondition>("openContion"),
    field<&Character::setDifficulty>("difficulty"),
    field<&Character::setPower>("power"),
    field<&Character::setControlTime>("controltime"),
    field<&Character::setLife>("life"),
    field<&Character::setPrice>("price"),
    field<&Character::setDefense>("defense"),
    field<&Character::setOpenDes>("openDiscreption"),
    field<&Character::setName>("playerName"),
    field<&Character::setModelIcon>("modelIcon"),
    field<&Character::setResHeadOne>("head1"),
    field<&Character::setResHeadTwo>("head2"),
};

// Keys differ in their capitals ("Damage" but "region"), and they are kept as the catalogue writes
// them. No row gives an id: the skill is known by the key it is inserted under.
const FieldRule<SkillData> kSkillFields[] = {
    field<&SkillData::setskillType>("skillType"),
    field<&SkillData::setSkillName>("skillName"),
    field<&SkillData::setSkillDescription>("skillDescription"),
    field<&SkillData::setSkillLV>("skillLV"),
    field<&SkillData::setSkillIcon>("skillIcon"),
    field<&SkillData::setNextSkillId>("nextSkillId"),
    field<&SkillData::setDamageType>("DamageType"),
    field<&SkillData::setDamage>("Damage"),
    field<&SkillData::setRegion>("region"),
    field<&SkillData::setSkillRange>("skillrange"),
    field<&SkillData::setDistance>("Distance"),
    field<&SkillData::setBuff>("buff"),
    field<&SkillData::setItem>("item"),
    field<&SkillData::setAmount>("amount"),
    field<&SkillData::setCoolDown>("cooldown"),
    field<&SkillData::setSkillPoint>("skillpoint"),
};

// Some keys and setters have different names, such as "power", which goes to setEnergy. The open
// flag is missing here because it comes from gunOpen.plist.
const FieldRule<GunData> kWeaponFields[] = {
    field<&GunData::setGunType>("gunType"),
    field<&GunData::setAttack>("attack"),
    field<&GunData::setShootintDistance>("shootingDistance"),
    field<&GunData::setSpeed>("speed"),
    field<&GunData::setReload>("reload"),
    field<&GunData::setRecoil>("recoil"),
    field<&GunData::setAmmunition>("ammunition"),
    field<&GunData::setDurable>("durable"),
    field<&GunData::setFreeze>("freeze"),
    field<&GunData::setFrozen>("frozen"),
    field<&GunData::setDizzy>("dizzy"),
    field<&GunData::setSpeedUp>("speedUp"),
    field<&GunData::setSlowDown>("slowDown"),
    field<&GunData::setPrice>("price"),
    field<&GunData::setModel>("model"),
    field<&GunData::setSound>("sound"),
    field<&GunData::setFireCD>("fireCD"),
    field<&GunData::setBulletType>("bulletType"),
    field<&GunData::setEnergy>("power"),
    field<&GunData::setSpecilType>("Special"),
    field<&GunData::setActionFlag>("actionFlag"),
    field<&GunData::setName>("name"),
    field<&GunData::setWeaponIcon>("weaponIcon"),
    field<&GunData::setBigWeaponIcon>("big_weaponIcon"),
    field<&GunData::setInGameIcon>("inGameIcon"),
};

// The map's "stage" value is a dictionary of its own and has no row here. loadMapsAndStages walks
// it and builds the stage records.
const FieldRule<MapData> kMapFields[] = {
    field<&MapData::setMapName>("mapName"),
    field<&MapData::setOpenIcon>("openIcon"),
    field<&MapData::setCloseIcon>("closeIcon"),
    {"openRole", &fillList<&MapData::setOpenVec>},
};

// Lock and clear flags have no row, since they are kept per map in separate save files. "talk"
// holds several parts in one text and goes through the list splitter.
const FieldRule<StageData> kStageFields[] = {
    field<&StageData::setStageName>("layerName"),
    field<&StageData::setStageLV>("stageLV"),
    field<&StageData::setEnemyIdStr>("enemyId"),
    field<&StageData::setBatchNum>("batchNumber"),
    field<&StageData::setBossBatchNum>("bossBatchNumber"),
    field<&StageData::setPassCondition>("passCondition"),
    {"talk", &fillList<&StageData::setTalkVec>},
    field<&StageData::setOpenIcon>("openIcon"),
    field<&StageData::setCloseIcon>("closeIcon"),
    field<&StageData::setTrapNum>("trapNumber"),
    field<&StageData::setSupplementNum>("suppliesDropNumber"),
    field<&StageData::setIntervalTime>("interval"),
    field<&StageData::setFileName>("stageFileName"),
    field<&StageData::setNextStage>("nextStage"),
    field<&StageData::setReFreshType>("type"),
    field<&StageData::setRefreshTime>("time"),
};

// The finished and open flags sit in the same entry as the fixed texts, which is why this file is
// read as a save document and not as a read-only resource.
const FieldRule<AchieveData> kAchievementFields[] = {
    field<&AchieveData::setAchieveName>("achievement"),
    field<&AchieveData::setValue>("achievementValue"),
    field<&AchieveData::setCondition>("condition"),
    field<&AchieveData::setDescription>("discreption"),
    field<&AchieveData::setNumerical>("numerical"),
    field<&AchieveData::setRegistrationType>("registrationType"),
    field<&AchieveData::setReward>("reward"),
    field<&AchieveData::setWhetherFinish>("whetherComplete"),
    field<&AchieveData::setWhetherOpen>("whetherOpen"),
};

const FieldRule<EnemyData> kEnemyFields[] = {
    field<&EnemyData::setEnemyType>("enemyType"),
    field<&EnemyData::setEnemyEnName>("animationName"),
    field<&EnemyData::setDescription>("discreption"),
    field<&EnemyData::setEnemyAILv>("enemyLV"),
    field<&EnemyData::setHeadIcon>("head"),
    field<&EnemyData::setModelIcon>("modelIcon"),
    field<&EnemyData::setSkillId>("skillId"),
    field<&EnemyData::setSkillCD>("cooldown"),
    field<&EnemyData::setHandGunId>("handGunId"),
    field<&EnemyData::setHandGunType>("handGunType"),
    field<&EnemyData::setGunId>("gunId"),
    field<&EnemyData::setGunType>("gunType"),
    field<&EnemyData::setCastId>("castWeaponId"),
    field<&EnemyData::setCastType>("castType"),
    field<&EnemyData::setCastNum>("castNumber"),
    field<&EnemyData::setAttackDamage>("attackDamage"),
    field<&EnemyData::setAttackInterval>("attackInterval"),
    field<&EnemyData::setAttackDistance>("attackDistance"),
    field<&EnemyData::setLife>("life"),
    field<&EnemyData::setDefense>("defense"),
};

// The result is not read from this file; loadChallenges sets it from the records in GameData.
const FieldRule<ChallengeData> kChallengeFields[] = {
    field<&ChallengeData::setChalName>("name"),    field<&ChallengeData::setChalDes>("description"),
    field<&ChallengeData::setMapId>("mapID"),      field<&ChallengeData::setStageId>("stageID"),
    field<&ChallengeData::setProps>("props"),      field<&ChallengeData::setWeaponId>("weapons"),
};

const FieldRule<BuffData> kBuffFields[] = {
    field<&BuffData::setBuffType>("buffType"),       field<&BuffData::setBuffName>("buffName"),
    field<&BuffData::setTime>("duration"),           field<&BuffData::setEffect>("effect"),
    field<&BuffData::setDescription>("description"),
};

// "receive" and "date" are kept beside the reward itself, so the file is loaded through the save
// documents.
const FieldRule<LoginRewardData> kLoginRewardFields[] = {
    field<&LoginRewardData::setRewardType>("type"),
    field<&LoginRewardData::setReward>("reward"),
    field<&LoginRewardData::setIsReceive>("receive"),
    field<&LoginRewardData::setReceiveTime>("date"),
};

const FieldRule<TalkData> kTalkFields[] = {
    field<&TalkData::setPlayerId>("playerID"),
    field<&TalkData::setContent>("talktxt"),
};

} // namespace

GameLoader* GameLoader::shareGameLoader()
{
    static GameLoader loader;
    return &loader;
}

// The extra retain gives the caller a reference of its own, which it must release once another
// owner has taken the dictionary. loadMapsAndStages does so for each map.
Dictionary* GameLoader::getNewDictionary()
{
    Dictionary* dic = Dictionary::create();
    dic->retain();
    return dic;
}

void GameLoader::loadingPlist()
{
    // Before the first save file of the run is read, no save of this run
    // can be under way, so a temporary file found then was left by a save
    // that a kill interrupted. Later loads find only this run's own files.
    if (!savefile::holdsAnyDocument()) {
        savefile::removeInterruptedSaves();
    }
    // Must stay ahead of loadChallenges, which asks for GameData. Were GameData created before the
    // profiles are in place, it would find no profile 1 and start with 0 coins.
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
        // Without the file no profile is inserted, but the other catalogues are still loaded.
        return;
    }
    for (const auto& [key, value] : *root) {
        Dictionary* entry = entryAsGiven(root, key, file);
        if (!entry) {
            continue;
        }
        // Has to run before the fields are filled, so that the record receives the 0 put in place
        // of a damaged value. "name" and "icon" are texts and are left out of the list.
        keepNonNumbersAside(entry, {"coin", "LV", "experience", "gender"}, file, "profile " + key + " holds ");
        UserData* user = UserData::create();
        user->setUserId(leadingInt(key));
        fillFields(*user, kProfileFields, *entry);
        // The profile is stored under the file's own key. GameData saves profile 1 under "1", so
        // that is the key its entry needs.
        UserDataManager::sharedUserManager()->insertOrUpdateUserData(user, key);
    }
}

void GameLoader::loadCharacters()
{
    const char* file = "playerList.plist";
    const std::shared_ptr<const engine::plist::Document> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    // Each of these files maps a character's key to one number. They are opened once before the
    // loop, and one that cannot be read gives 0 for each character instead of stopping the load.
    RefPtr<Dictionary> handGuns = writable("myhandgun.plist");
    RefPtr<Dictionary> guns = writable("mygun.plist");
    RefPtr<Dictionary> casts = writable("mycast.plist");
    RefPtr<Dictionary> skills = writable("skillsave.plist");
    RefPtr<Dictionary> locks = writable("playerOpen.plist");

    const Value root = catalogue->root();
    for (const Value::Entry& pair : root) {
        // Only the pointer is passed, without the length, so the key's text has to end with a zero
        // character. The other catalogue loops rely on the same.
        const int id = leadingInt(pair.key.data());
        const Value entry = canonicalEntry(root, pair, std::to_string(id), file);
        if (!entry) {
            continue;
        }
        Character* c = Character::create();
        c->setCharacterId(id);
        fillFields(*c, kCharacterFields, entry);
        // The save files are searched with the catalogue's key as written, not with the decimal
        // id, so both must spell it alike. A character with no saved entry gets 0.
        c->setSkillId(intOf(skills.get(), pair.key));
        c->setHandGunId(intOf(handGuns.get(), pair.key));
        c->setGunId(intOf(guns.get(), pair.key));
        c->setCastWeaponId(intOf(casts.get(), pair.key));
        c->setWhetherOpen(intOf(locks.get(), pair.key));
        PlayerDataManager::sharedPlayerDataManager()->insertOrUpdatePlayerData(c, std::string(pair.key));
    }
}

void GameLoader::loadSkills()
{
    const char* file = "skillList.plist";
    const std::shared_ptr<const engine::plist::Document> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    const Value root = catalogue->root();
    for (const Value::Entry& pair : root) {
        // The decimal text serves both for the check of the key and as the key the skill is
        // inserted under.
        std::string decimal = std::to_string(leadingInt(pair.key.data()));
        const Value entry = canonicalEntry(root, pair, decimal, file);
        if (!entry) {
            continue;
        }
        SkillData* s = SkillData::create();
        fillFields(*s, kSkillFields, entry);
        SkillDataManager::sharedSkillDataManager()->insertOrUpdateSkillData(s, decimal);
    }
}

void GameLoader::loadWeapons()
{
    const char* file = "gunList.plist";
    const std::shared_ptr<const engine::plist::Document> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    RefPtr<Dictionary> owned = writable("gunOpen.plist");
    const Value root = catalogue->root();
    for (const Value::Entry& pair : root) {
        const int id = leadingInt(pair.key.data());
        std::string decimal = std::to_string(id);
        const Value entry = canonicalEntry(root, pair, decimal, file);
        if (!entry) {
            continue;
        }
        GunData* g = GunData::create();
        g->setGunId(id);
        // A weapon missing from gunOpen.plist gets 0. The field table has no row for this flag, so
        // filling the fields afterwards does not overwrite it.
        g->setWhetherOpen(intOf(owned.get(), pair.key));
        fillFields(*g, kWeaponFields, entry);
        GunDataManager::sharedGunDataManager()->insertOrUpdateGunData(g, decimal);
    }
}

void GameLoader::loadMapsAndStages()
{
    const char* file = "stageList.plist";
    const std::shared_ptr<const engine::plist::Document> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    RefPtr<Dictionary> mapLocks = writable("mapLock.plist");
    RefPtr<Dictionary> stageLocks[5];
    RefPtr<Dictionary> stageClears[5];
    for (int n = 0; n < 5; ++n) {
        // Slot n belongs to map (n + 1) * 100, so slots 0 to 4 stand for maps 100 to 500. The
        // lookup further down reverses this.
        const int mapId = (n + 1) * 100;
        stageLocks[n] = writable(MapDataManager::stageLockFileForMap(mapId).c_str());
        stageClears[n] = writable(MapDataManager::stageClearFileForMap(mapId).c_str());
    }

    const Value root = catalogue->root();
    for (const Value::Entry& pair : root) {
        const int mapId = leadingInt(pair.key.data());
        std::string decimal = std::to_string(mapId);
        const Value entry = canonicalEntry(root, pair, decimal, file);
        if (!entry) {
            continue;
        }
        // An object made with new starts with a reference owned by this loop, which the release at
        // the end gives back after the manager has received the map.
        auto* map = new MapData();
        map->init();
        Dictionary* stages = getNewDictionary();

        map->setMapId(mapId);
        map->setIsLock(intOf(mapLocks.get(), pair.key));
        fillFields(*map, kMapFields, entry);

        // Only the five story maps have stage flag files; other maps keep 0.
        const bool storyMap = !MapDataManager::stageLockFileForMap(mapId).empty();
        // Map 300 gives 300 / 100 - 1 = 2, the slot filled for it above. The index holds only
        // while file names exist for just those five ids, so a further map with flag files needs
        // larger arrays and a longer loop.
        const Dictionary* lockFile = storyMap ? stageLocks[mapId / 100 - 1].get() : nullptr;
        const Dictionary* clearFile = storyMap ? stageClears[mapId / 100 - 1].get() : nullptr;

        const Value stageList = entry.find("stage");
        if (stageList.isDict()) {
            // The number of entries is known, so the room is made once. Skipped entries only leave
            // some of it unused.
            stages->reserve(stageList.size());
            for (const Value::Entry& stagePair : stageList) {
                const int layerId = leadingInt(stagePair.key.data());
                std::string layerDecimal = std::to_string(layerId);
                // Stage keys pass the same check as map keys, here against the map's own stage
                // list, and a bad stage is dropped without losing the map.
                const Value s = canonicalEntry(stageList, stagePair, layerDecimal, file);
                if (!s) {
                    continue;
                }
                StageData* stage = StageData::create();
                stage->setLayerId(layerId);
                // On a map without flag files the pointer is null and intOf returns 0 for both
                // flags.
                stage->setIsLock(intOf(lockFile, stagePair.key));
                stage->setIsClear(intOf(clearFile, stagePair.key));
                fillFields(*stage, kStageFields, s);
                stages->setObject(stage, layerDecimal);
            }
        } else {
            // The map is still inserted, with an empty stage dictionary, so its name and icons
            // remain available.
            engine::logError("GameLoader: %s: map %d has no \"stage\" dictionary", file, mapId);
        }

        map->setStageDataDic(stages);
        // Gives back the reference from getNewDictionary, and comes after the map has been handed
        // the dictionary so that it is not freed too early.
        stages->release();
        MapDataManager::shareMapDataManager()->insertOrUpdateMapData(map, decimal);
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
        fillFields(*a, kAchievementFields, *entry);
        // The record is inserted under the decimal id, which the check above has shown to be a key
        // of the file.
        AchieveDataManager::sharedAchieveDataManager()->insertOrUpdateAchieveData(a, std::to_string(id));
    }
}

void GameLoader::loadEnemies()
{
    const char* file = "enemyList.plist";
    const std::shared_ptr<const engine::plist::Document> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    const Value root = catalogue->root();
    for (const Value::Entry& pair : root) {
        const int id = leadingInt(pair.key.data());
        const Value entry = canonicalEntry(root, pair, std::to_string(id), file);
        if (!entry) {
            continue;
        }
        EnemyData* e = EnemyData::create();
        e->setEnemyId(id);
        fillFields(*e, kEnemyFields, entry);
        // The manager is given no key, only the record, so the id has to be set before this call.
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
    // If this is the first request, it creates GameData, which reads profile 1 and the stored
    // records at that moment.
    GameData* progress = GameData::sharedGameData();
    for (const auto& [key, value] : *root) {
        Dictionary* entry = entryAsGiven(root, key, file);
        if (!entry) {
            continue;
        }
        ChallengeData* c = ChallengeData::create();
        c->setChallengeId(leadingInt(key));
        fillFields(*c, kChallengeFields, *entry);
        // Challenges 0, 1 and 2 each show one stored record, and -1 is passed on unchanged when
        // there is none yet. Other ids keep the result the new record started with.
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
    const std::shared_ptr<const engine::plist::Document> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    // No decimal check is made here: the value beside the key is used directly, so a key such as
    // "012" is accepted and read as id 12.
    for (const Value::Entry& pair : catalogue->root()) {
        if (!isEntry(pair, file)) {
            continue;
        }
        auto* b = new BuffData();
        b->setBuffId(leadingInt(pair.key.data()));
        fillFields(*b, kBuffFields, pair.value);
        BuffDataManager::sharedBuffManager()->insertOrUpdateBuffManager(b);
        // Drops the loop's own reference from new, after the manager has received the buff.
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
        // The insert below passes no key, so this id is what tells the rewards apart.
        r->setRewardId(leadingInt(key));
        fillFields(*r, kLoginRewardFields, *entry);
        LoginRewardDataManager::sharedLoginRewardDataManager()->insertOrUpdateRewardData(r);
        r->release();
    }
}

void GameLoader::loadDialogue()
{
    const char* file = "talkList.plist";
    const std::shared_ptr<const engine::plist::Document> catalogue = resource(file);
    if (!catalogue) {
        return;
    }
    for (const Value::Entry& pair : catalogue->root()) {
        if (!isEntry(pair, file)) {
            continue;
        }
        TalkData* t = TalkData::create();
        t->setTalkId(leadingInt(pair.key.data()));
        fillFields(*t, kTalkFields, pair.value);
        // The id is a number, while the key passed along is the file's text unchanged, so a lookup
        // by text must use the catalogue's spelling.
        TalkDataManager::sharedTalkDataManager()->insertOrUpdateTalkData(t, std::string(pair.key));
    }
}

namespace {

// Whether the ranking names are there, asked at every load: a readable
// regular file that is no link, at a path built from the writable folder,
// is what the full lookup would find, at two system calls instead of four;
// anything else is left to the full lookup.
bool rankingNamesExist(const engine::FileUtils& files, const std::string& target)
{
    struct stat st {};
    // lstat looks at the path itself and does not follow a link, so a link fails the regular-file
    // test. A failure here is not yet a no: the full lookup below decides.
    if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(target.c_str(), R_OK) == 0) {
        return true;
    }
    return files.isFileExist(target);
}

} // namespace

void GameLoader::makeRankingNamesOnce()
{
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string target = GameTool::writablePathFor("jiashuju.plist");
    if (rankingNamesExist(files, target)) {
        // An existing file is left as it is, so a changed NameList.txt has no effect while
        // jiashuju.plist is there.
        return;
    }
    std::string text;
    if (!files.getContents("NameList.txt", text)) {
        engine::logError("GameLoader: NameList.txt cannot be read; jiashuju.plist not made");
        // Nothing has been written at this point, so the next load tries again.
        return;
    }
    // A line break closing the file is an editor's habit, not part of the
    // last name.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        // Takes off one character per turn, so "a|b\r\n" loses both characters of its ending and
        // becomes "a|b". The empty test must come first, as back() needs at least one character.
        text.pop_back();
    }
    engine::Array* names = GameTool::StringSplit(text.c_str(), '|');
    Dictionary* ranking = Dictionary::create();
    std::size_t index = 0;
    for (engine::Ref* name : *names) {
        // The keys count from 0 in the order of the text: "a|b|c" is stored as "0" to a, "1" to b
        // and "2" to c.
        ranking->setObject(name, std::to_string(index++));
    }
    // A failed write is only logged and the load still completes. As long as the file is absent, a
    // later load makes the names again.
    if (!engine::plist::write(ranking, target)) {
        engine::logError("GameLoader: cannot write %s", target.c_str());
    }
}
