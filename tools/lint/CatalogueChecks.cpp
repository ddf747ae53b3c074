/*
 * Tests the catalogues and starting save files against fixed rules and against each other, and
 * writes what fails to the pack's report instead of stopping, so one run can list problems from
 * several files. checkCatalogues calls the passes in a fixed order because the id sets and maps
 * that one pass returns are arguments of later ones: guns feed characters, buffs feed skills, and
 * enemies, dialogue lines and characters feed stages. The stages found then feed the save file
 * checks. A catalogue that is not available arrives as a null pointer, which entryOf passes on as
 * a null entry.
 */
#include "CatalogueChecks.h"

#include "ResourcePack.h"

#include "data/GameTool.h"
#include "data/TextNumber.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using engine::Dictionary;

namespace {

// The constants serve both to load a file and to label its reports. Several messages below also
// spell these names out in their text, so a renamed file has to be changed there too.
const char* const kCharacters = "playerList.plist";
const char* const kSkills = "skillList.plist";
const char* const kGuns = "gunList.plist";
const char* const kStages = "stageList.plist";
const char* const kEnemies = "enemyList.plist";
const char* const kBuffs = "buffList.plist";
const char* const kTalk = "talkList.plist";

// These are the only skills an enemy may name in its skillId, apart from 0 for none. checkSkills
// also uses the set to exempt them from the level rules of player skills.
const std::set<int> kEnemySkills = {20300, 20400, 20500};
// The player's body is about four tiles wide; a melee enemy must reach past it.
constexpr int kPlayerBodyWidth = 130;
// The message in checkGuns has "1-40" written into its text, so a new limit must be changed in
// both places.
constexpr int kMaxAmmunition = 40;

// Serves for dictionary keys and for plain numbers in messages. As a key it gives decimal text
// without padding, so id 7 finds "7" and not "007".
std::string idText(int id)
{
    return std::to_string(id);
}

// Null stands both for an absent catalogue and for an id without a dictionary. Callers that must
// tell the two apart test the root as well.
const Dictionary* entryOf(const Dictionary* root, int id)
{
    return root ? root->dictionaryForKey(idText(id)) : nullptr;
}

// Texts are kept in fixed buffers of `capacity` bytes with their terminator.
void checkCapacity(ResourcePack& pack, const std::string& file, const std::string& where, const Dictionary* entry,
                   const std::string& key, std::size_t capacity)
{
    const std::string& value = ResourcePack::text(entry, key);
    // The size is in bytes, not characters: with capacity 32, a text of 31 bytes passes and one of
    // 32 is reported, and UTF-8 text at three bytes a character has room for 10 characters. The
    // capacity must be at least 1, because it is unsigned and 0 - 1 would wrap to a huge limit.
    if (value.size() > capacity - 1) {
        pack.report().content(file, where + ": \"" + key + "\" is " + std::to_string(value.size()) +
                                        " bytes, more than its capacity of " + std::to_string(capacity - 1));
    }
}

// Compares the text and not its number, so "", "01" and "true" are all reported. The key is used
// only in the message, which lets a caller pass a longer description in its place.
void checkFlag(ResourcePack& pack, const std::string& file, const std::string& key, const std::string& value)
{
    if (value != "0" && value != "1") {
        pack.report().content(file, "\"" + key + "\" is \"" + value + "\"; use 0 or 1");
    }
}

// What the later checks need to know about guns. The two maps are filled from different files, so
// an id may be in one and not in the other.
struct Guns {
    std::map<int, int> typeOf;  // id -> gunType
    std::map<int, int> owned;   // id -> gunOpen flag
};

// Works in three stages: each gun alone, then the required ids and the price rule, then the
// ownership file. The last two look guns up in typeOf, so the first loop has to finish before
// them.
Guns checkGuns(ResourcePack& pack)
{
    Guns guns;
    const Dictionary* root = pack.catalogue(kGuns);
    for (int id : pack.ids(kGuns)) {
        const Dictionary* gun = entryOf(root, id);
        const std::string where = "gun " + idText(id);
        // A gun that is skipped here never enters typeOf, so a required id or an equipped gun that
        // refers to it is reported as absent as well.
        if (!gun) {
            pack.report().content(kGuns, where + " is not a dictionary");
            continue;
        }
        const int type = ResourcePack::number(gun, "gunType");
        // The type is stored before its range is tested. A gun with type 7 therefore still counts
        // as existing, and references to it are reported for the wrong type, not for a missing
        // gun.
        guns.typeOf[id] = type;
        if (type < 1 || type > 3) {
            pack.report().content(kGuns, where + ": gunType " + idText(type) + " is not 1, 2 or 3");
        }
        const int ammunition = ResourcePack::number(gun, "ammunition");
        if (ammunition < 1 || ammunition > kMaxAmmunition) {
            pack.report().content(kGuns, where + ": ammunition " + idText(ammunition) + " is outside 1-40");
        }
        if (ResourcePack::number(gun, "durable") < 1) {
            pack.report().content(kGuns, where + ": durable must be at least 1");
        }
        // This test is separate from the one above, so a hand gun with durable 0 gets both
        // reports.
        if (type == 1 && ResourcePack::number(gun, "durable") != 9) {
            pack.report().content(kGuns, where + ": a hand gun needs durable 9 (unlimited magazines)");
        }
        // The small tolerance lets a speed written as 0.1 pass even if it was rounded slightly
        // below 0.1f on reading. A speed of 0.09 is still reported.
        if (gun->valueForKey("speed")->floatValue() < 0.1f - 1e-6f) {
            pack.report().content(kGuns, where + ": speed below 0.1 s between shots");
        }
        const int flag = ResourcePack::number(gun, "actionFlag");
        // A value outside the list gets only the first report, whatever the gun's type. The hand
        // gun rule then applies to listed values, so a hand gun with actionFlag 4 gets the second
        // one.
        if (flag != 1 && flag != 2 && flag != 4 && flag != 5 && flag != 6) {
            pack.report().content(kGuns, where + ": actionFlag " + idText(flag) + " is not 1, 2, 4, 5 or 6");
        } else if (type == 1 && flag != 1) {
            pack.report().content(kGuns, where + ": a hand gun needs actionFlag 1, the only set with a reload");
        }
        if (ResourcePack::text(gun, "inGameIcon").empty()) {
            pack.report().content(kGuns, where + ": inGameIcon is empty");
        }
        checkCapacity(pack, kGuns, where, gun, "name", 32);
    }

    // Both ends are included, so 1000-1004 asks for five hand guns. The 2000s and 3000s share type
    // 2, which makes guns 3000 and 3001 main guns that take part in the price comparison below.
    struct Range { int first, last, type; };
    for (const Range& r : {Range{1000, 1004, 1}, Range{2000, 2008, 2}, Range{3000, 3001, 2}, Range{4000, 4002, 3}}) {
        for (int id = r.first; id <= r.last; ++id) {
            auto found = guns.typeOf.find(id);
            if (found == guns.typeOf.end()) {
                pack.report().content(kGuns, "required gun " + idText(id) + " is missing");
            } else if (found->second != r.type) {
                pack.report().content(kGuns, "gun " + idText(id) + " must have gunType " + idText(r.type));
            }
        }
    }
    // The guide's forced purchase buys the cheapest main gun, which must be 2000.
    if (const Dictionary* first = entryOf(root, 2000)) {
        const int price = ResourcePack::number(first, "price");
        for (const auto& [id, type] : guns.typeOf) {
            // Equal prices fail too, since the cheapest gun must be unique: if gun 2000 costs 500,
            // another main gun at 500 is reported and one at 501 passes. The ids come from typeOf,
            // which holds only guns whose entry is a dictionary, so the lookup finds each of them
            // again.
            if (type == 2 && id != 2000 && ResourcePack::number(entryOf(root, id), "price") <= price) {
                pack.report().content(kGuns, "gun " + idText(id) + " costs no more than 2000; 2000 must be the unique "
                                                                 "cheapest main gun");
            }
        }
    }

    const char* ownedFile = "gunOpen.plist";
    const Dictionary* open = pack.catalogue(ownedFile);
    for (int id : pack.ids(ownedFile)) {
        const std::string value = ResourcePack::text(open, idText(id));
        checkFlag(pack, ownedFile, idText(id), value);
        // The flag is stored even if checkFlag has just reported it. checkCharacters accepts only
        // the value 1 as owned.
        guns.owned[id] = leadingInt(value);
        // Without the root test, an absent gun catalogue would make each id in this file look
        // unknown.
        if (root && !guns.typeOf.count(id)) {
            pack.report().content(ownedFile, "gun " + idText(id) + " is not in gunList.plist");
        }
    }
    return guns;
}

// Returns the ids for the references in skill records. A buff with a bad type is still in the set,
// so skills that name it are not reported as well.
std::set<int> checkBuffs(ResourcePack& pack)
{
    const Dictionary* root = pack.catalogue(kBuffs);
    std::set<int> ids = pack.ids(kBuffs);
    std::set<int> types;
    for (int id : ids) {
        const int type = ResourcePack::number(entryOf(root, id), "buffType");
        if (type < 0 || type > 9) {
            pack.report().content(kBuffs, "buff " + idText(id) + ": buffType " + idText(type) + " is outside 0-9");
        }
        types.insert(type);
    }
    // Each type from 0 to 9 needs at least one buff. An absent catalogue is left out here, as it
    // would only add ten more reports.
    for (int type = 0; root && type <= 9; ++type) {
        if (!types.count(type)) {
            pack.report().content(kBuffs, "no buff of buffType " + idText(type));
        }
    }
    return ids;
}

// The text is a comma list of pairs: "1|12,2|15" splits into "1|12" and "2|15", and each of these
// into a kind and a buff id. A bad pair does not stop the others from being checked. The text "0"
// means that the skill has no buffs.
void checkBuffText(ResourcePack& pack, const std::string& where, const std::string& text, const std::set<int>& buffs)
{
    if (text == "0") {
        return;
    }
    for (const std::string& piece : GameTool::splitStr(text, ",")) {
        const std::vector<std::string> parts = GameTool::splitStr(piece, "|");
        // The count is tested first because the later conditions index parts[0] and parts[1]. Only
        // ids that pass isCanonicalId go on to leadingInt in the branch below.
        if (parts.size() != 2 || (parts[0] != "1" && parts[0] != "2") || !ResourcePack::isCanonicalId(parts[1])) {
            pack.report().content(kSkills, where + ": buff entry \"" + piece + "\" is not \"kind|buffId\" with kind 1 or 2");
        } else if (!buffs.count(leadingInt(parts[1]))) {
            pack.report().content(kSkills, where + ": buff " + parts[1] + " is not in buffList.plist");
        }
    }
}

// Player skills, one record per level; returns the ids of level-1 records.
void checkSkills(ResourcePack& pack, const std::set<int>& buffs)
{
    const Dictionary* root = pack.catalogue(kSkills);
    const std::set<int> ids = pack.ids(kSkills);
    // Enemy and player skills share this catalogue. The damage type and buff rules hold for both,
    // and the tests after them sort out which records must also follow the level rules.
    for (int id : ids) {
        const Dictionary* skill = entryOf(root, id);
        const std::string where = "skill " + idText(id);
        const int type = ResourcePack::number(skill, "skillType");
        const int level = ResourcePack::number(skill, "skillLV");
        const int next = ResourcePack::number(skill, "nextSkillId");
        const int damageType = ResourcePack::number(skill, "DamageType");
        if (damageType < 1 || damageType > 5) {
            pack.report().content(kSkills, where + ": DamageType " + idText(damageType) + " is outside 1-5");
        }
        checkBuffText(pack, where, ResourcePack::text(skill, "buff"), buffs);
        if (kEnemySkills.count(id)) {
            continue;
        }
        // Covers 20000 to 29999. The three permitted enemy skills have already left the loop, so
        // whatever is still in this range is reported and spared the player rules.
        if (id >= 20000 && id < 30000) {
            pack.report().content(kSkills, where + ": enemy skills other than 20300, 20400 and 20500 never trigger");
            continue;
        }
        if (type < 1 || type > 10) {
            pack.report().content(kSkills, where + ": skillType " + idText(type) + " is outside 1-10");
        }
        if (level < 1 || level > 5) {
            pack.report().content(kSkills, where + ": skillLV " + idText(level) + " is outside 1-5");
            // The link test below compares the next record with level + 1, which would mean
            // nothing for a level outside the range.
            continue;
        }
        // Level 5 ends the chain, so it must hold -1 and there is no following record to look up.
        if (level == 5) {
            if (next != -1) {
                pack.report().content(kSkills, where + ": the top level needs nextSkillId -1");
            }
            continue;
        }
        // Looks one link ahead: a record at level 3 must name one at level 4. Whether the whole
        // chain from a character's saved skill reaches the top is tested in checkCharacters.
        const Dictionary* following = entryOf(root, next);
        if (!following) {
            pack.report().content(kSkills, where + ": nextSkillId " + idText(next) + " is not in skillList.plist");
        } else if (ResourcePack::number(following, "skillLV") != level + 1) {
            pack.report().content(kSkills, where + ": nextSkillId " + idText(next) + " is not level " +
                                               idText(level + 1));
        }
    }
}

// Carries the character ids to the dialogue and stage checks.
struct Characters {
    std::set<int> ids;
    // Stays -1 when there are no characters, and the guide checks test for >= 0 before they use
    // it.
    int lowest = -1;
};

// Checks the equipped guns first, then each character's own record and skill chain, then the locks
// and the state the guide starts from. It needs the complete result of checkGuns, since equipped
// guns are judged by type and by ownership.
Characters checkCharacters(ResourcePack& pack, const Guns& guns)
{
    Characters out;
    const Dictionary* root = pack.catalogue(kCharacters);
    out.ids = pack.ids(kCharacters);
    if (root && out.ids.size() < 10) {
        pack.report().content(kCharacters, "only " + idText(static_cast<int>(out.ids.size())) +
                                               " characters; the selection wheel needs at least 10");
    }
    if (!out.ids.empty()) {
        // A std::set is sorted, so its first element is the lowest id.
        out.lowest = *out.ids.begin();
    }
    const Dictionary* skills = pack.catalogue(kSkills);
    // Gathers the type of each character's saved skill for the coverage test after the loop. A
    // character adds at most one type, so covering all ten takes at least ten characters.
    std::set<int> skillTypes;

    // Each save file equips guns of one type. Where zeroAllowed is set, 0 means that nothing is
    // equipped. The hand gun slot has no such exception, so a 0 there goes on to the lookup and is
    // reported as an unknown gun.
    struct Slot { const char* file; int type; bool zeroAllowed; };
    const Slot slots[] = {{"myhandgun.plist", 1, false}, {"mygun.plist", 2, true}, {"mycast.plist", 3, true}};
    for (const Slot& slot : slots) {
        const Dictionary* saved = pack.catalogue(slot.file);
        pack.ids(slot.file);
        for (int id : out.ids) {
            if (saved && !saved->hasKey(idText(id))) {
                pack.report().content(slot.file, "character " + idText(id) + " has no entry");
                continue;
            }
            const int gun = ResourcePack::number(saved, idText(id));
            if (gun == 0 && slot.zeroAllowed) {
                continue;
            }
            // The tests run from unknown gun to wrong type to not owned, and only the first that
            // fails is reported for a slot.
            auto type = guns.typeOf.find(gun);
            if (type == guns.typeOf.end()) {
                pack.report().content(slot.file, "character " + idText(id) + ": gun " + idText(gun) +
                                                     " is not in gunList.plist");
            } else if (type->second != slot.type) {
                pack.report().content(slot.file, "character " + idText(id) + ": gun " + idText(gun) +
                                                     " is not of gunType " + idText(slot.type));
            } else if (guns.owned.count(gun) == 0 || guns.owned.at(gun) != 1) {
                pack.report().content(slot.file, "character " + idText(id) + ": gun " + idText(gun) +
                                                     " is equipped but not owned in gunOpen.plist");
            }
        }
    }

    const char* skillSave = "skillsave.plist";
    const Dictionary* saved = pack.catalogue(skillSave);
    for (int id : out.ids) {
        const Dictionary* c = entryOf(root, id);
        const std::string where = "character " + idText(id);
        if (!c) {
            pack.report().content(kCharacters, where + " is not a dictionary");
            continue;
        }
        for (const char* key : {"openDiscreption", "playerName", "head1", "head2"}) {
            checkCapacity(pack, kCharacters, where, c, key, 64);
        }
        for (const char* key : {"animationName", "modelIcon", "head1", "head2"}) {
            if (ResourcePack::text(c, key).empty()) {
                pack.report().content(kCharacters, where + ": \"" + std::string(key) + "\" is empty");
            }
        }
        for (const char* key : {"power", "controltime"}) {
            const int value = ResourcePack::number(c, key);
            // Both 0 and 100 are accepted.
            if (value < 0 || value > 100) {
                pack.report().content(kCharacters, where + ": \"" + std::string(key) + "\" is outside 0-100");
            }
        }
        if (ResourcePack::number(c, "life") < 1) {
            pack.report().content(kCharacters, where + ": life must be at least 1");
        }
        // A character without a saved skill has no chain to walk, so the rest of the loop body is
        // skipped.
        if (saved && !saved->hasKey(idText(id))) {
            pack.report().content(skillSave, where + " has no entry");
            continue;
        }
        // Walk the chain from the saved level to the top.
        int skill = ResourcePack::number(saved, idText(id));
        const Dictionary* record = entryOf(skills, skill);
        if (!record) {
            pack.report().content(skillSave, where + ": skill " + idText(skill) + " is not in skillList.plist");
            continue;
        }
        // The type is taken from the saved record alone, and types further up the chain do not
        // count towards coverage.
        skillTypes.insert(ResourcePack::number(record, "skillType"));
        // From level 1 to level 5 there are four links, so five steps are enough for any valid
        // chain, and the limit ends a chain that loops back on itself. A skill saved at level 3
        // takes two steps, 3 to 4 to 5. A broken link makes the record null, which also ends the
        // loop.
        for (int step = 0; step < 5 && record && ResourcePack::number(record, "skillLV") < 5; ++step) {
            record = entryOf(skills, ResourcePack::number(record, "nextSkillId"));
        }
        if (!record || ResourcePack::number(record, "skillLV") != 5) {
            pack.report().content(skillSave, where + ": the skill chain from " + idText(skill) +
                                                 " does not reach level 5");
        }
    }
    // Runs only when there are both skills and characters, as otherwise all ten types would be
    // reported for a lack that lies elsewhere.
    for (int type = 1; skills && !out.ids.empty() && type <= 10; ++type) {
        if (!skillTypes.count(type)) {
            pack.report().content(kSkills, "no character's skill has skillType " + idText(type));
        }
    }

    const char* locks = "playerOpen.plist";
    const Dictionary* open = pack.catalogue(locks);
    for (int id : out.ids) {
        if (open && !open->hasKey(idText(id))) {
            pack.report().content(locks, "character " + idText(id) + " has no entry");
        } else if (open) {
            checkFlag(pack, locks, idText(id), ResourcePack::text(open, idText(id)));
        }
    }
    // The guide drives the lowest-id character: open, with a hand gun, and
    // without a main gun while gun 2000 is still for sale.
    if (out.lowest >= 0 && open && ResourcePack::number(open, idText(out.lowest)) != 0) {
        pack.report().content(locks, "the lowest-id character " + idText(out.lowest) + " must start open (0)");
    }
    // A missing entry for gun 2000 counts as locked, like a 0. Once the save file marks the gun as
    // owned, the guide has nothing to sell and the lowest character may start with a main gun.
    const bool buyingGuide = guns.owned.count(2000) == 0 || guns.owned.at(2000) == 0;
    if (out.lowest >= 0 && buyingGuide && ResourcePack::number(pack.catalogue("mygun.plist"), idText(out.lowest)) != 0) {
        pack.report().content("mygun.plist", "the lowest-id character " + idText(out.lowest) +
                                                 " must start without a main gun while gun 2000 is locked");
    }
    return out;
}

// Returns all enemy ids, including those with reported fields, so a stage that uses such an enemy
// is not reported for it as well.
std::set<int> checkEnemies(ResourcePack& pack)
{
    const Dictionary* root = pack.catalogue(kEnemies);
    const Dictionary* skills = pack.catalogue(kSkills);
    const std::set<int> ids = pack.ids(kEnemies);
    int bosses = 0;
    for (int id : ids) {
        const Dictionary* e = entryOf(root, id);
        const std::string where = "enemy " + idText(id);
        if (id < 50) {
            pack.report().content(kEnemies, where + ": enemy ids start at 50 (map tags would collide)");
        }
        if (ResourcePack::text(e, "animationName").empty()) {
            pack.report().content(kEnemies, where + ": animationName is empty");
        }
        const int skill = ResourcePack::number(e, "skillId");
        if (skill != 0 && !kEnemySkills.count(skill)) {
            pack.report().content(kEnemies, where + ": skillId " + idText(skill) + " is not 0, 20300, 20400 or 20500");
        } else if (skill != 0 && skills && !entryOf(skills, skill)) {
            pack.report().content(kEnemies, where + ": skill " + idText(skill) + " is not in skillList.plist");
        }
        // The distance must be greater than the width: 130 is reported and 131 passes.
        if (ResourcePack::number(e, "attackDistance") <= kPlayerBodyWidth) {
            pack.report().content(kEnemies, where + ": attackDistance must exceed the player's body width (" +
                                                idText(kPlayerBodyWidth) + ")");
        }
        bosses += ResourcePack::number(e, "enemyType") == 1 ? 1 : 0;
    }
    // Ids 53 to 69 are not required, so the gap in the list leaves them free to be absent.
    for (int id : {50, 51, 52, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79}) {
        if (root && !ids.count(id)) {
            pack.report().content(kEnemies, "required enemy " + idText(id) + " is missing");
        }
    }
    if (root && bosses < 2) {
        pack.report().content(kEnemies, "fewer than 2 bosses (enemyType 1)");
    }
    return ids;
}

// Returns the line ids for the talk lists of the stages. It runs after the characters because each
// line must name one of them as its speaker.
std::set<int> checkDialogue(ResourcePack& pack, const std::set<int>& characters)
{
    const Dictionary* root = pack.catalogue(kTalk);
    const std::set<int> ids = pack.ids(kTalk);
    for (int id : ids) {
        const Dictionary* line = entryOf(root, id);
        const std::string where = "line " + idText(id);
        const int speaker = ResourcePack::number(line, "playerID");
        if (!characters.count(speaker)) {
            pack.report().content(kTalk, where + ": playerID " + idText(speaker) + " is not in playerList.plist");
        }
        if (ResourcePack::text(line, "talktxt").empty()) {
            pack.report().content(kTalk, where + ": talktxt is empty");
        }
        checkCapacity(pack, kTalk, where, line, "talktxt", 256);
    }
    return ids;
}

struct StageFacts {
    // Maps a map id to the ids of its stages. Stages with a malformed key are left out, so
    // references to them fail in the save file checks.
    std::map<int, std::set<int>> stagesOfMap;
};

// Checks the maps first, then each stage inside them, and last that the story maps have all their
// stages. The stages it records are what checkSaveFiles later accepts as existing.
StageFacts checkStages(ResourcePack& pack, const std::set<int>& enemies, const std::set<int>& lines,
                       const std::set<int>& characters)
{
    StageFacts facts;
    const Dictionary* root = pack.catalogue(kStages);
    const std::set<int> maps = pack.ids(kStages);
    for (int mapId : {100, 200, 300, 400, 500}) {
        if (root && !maps.count(mapId)) {
            pack.report().content(kStages, "story map " + idText(mapId) + " is missing");
        }
    }
    // The highest id is the last in the sorted set. With maps 100 to 500 alone it is 500 and is
    // reported, while an added map 600 satisfies the rule.
    if (root && !maps.empty() && *maps.rbegin() <= 500) {
        pack.report().content(kStages, "a sixth map with the highest id (above 500) is needed for the map buttons");
    }
    const Dictionary* challenges = pack.catalogue("challengeList.plist");
    // The challenge file is read here, ahead of its own checks, because the limits of a stage
    // depend on it. The stage of challenge 0 may have more batches, and the stages of challenges 1
    // and 2 must not be timed.
    const int targetStage = ResourcePack::number(entryOf(challenges, 0), "stageID");
    std::set<int> endlessStages;
    for (int c : {1, 2}) {
        endlessStages.insert(ResourcePack::number(entryOf(challenges, c), "stageID"));
    }

    for (int mapId : maps) {
        const Dictionary* map = entryOf(root, mapId);
        const std::string mapWhere = "map " + idText(mapId);
        const Dictionary* stages = map ? map->dictionaryForKey("stage") : nullptr;
        if (!stages) {
            pack.report().content(kStages, mapWhere + " has no \"stage\" dictionary");
            continue;
        }
        // openRole is a list of character ids separated by "|", and each is checked on its own.
        for (const std::string& role : GameTool::splitStr(ResourcePack::text(map, "openRole"), "|")) {
            if (!characters.count(leadingInt(role))) {
                pack.report().content(kStages, mapWhere + ": openRole " + role + " is not in playerList.plist");
            }
        }
        for (const auto& [key, value] : *stages) {
            // Two spellings of one number would fall together in stagesOfMap, so only the plain
            // decimal form is accepted as a key.
            if (!ResourcePack::isCanonicalId(key)) {
                pack.report().content(kStages, mapWhere + ": stage key \"" + key + "\" is not the decimal text of an id");
                continue;
            }
            const int layerId = leadingInt(key);
            facts.stagesOfMap[mapId].insert(layerId);
            const Dictionary* s = stages->dictionaryForKey(key);
            const std::string where = "stage " + key;
            // A story stage has the hundreds digit of its map and ends in 01 to 04. Stage 302 in
            // map 300 qualifies, since 302 / 100 is 3 and 302 % 100 is 2. Stage 305 does not, nor
            // does 302 in map 200. Maps above 500 have no story stages.
            const bool story = mapId >= 100 && mapId <= 500 && mapId % 100 == 0 && layerId / 100 == mapId / 100 &&
                               layerId % 100 >= 1 && layerId % 100 <= 4;
            // Maps up to 500 may hold nothing but story stages. An extra map 150 therefore gets a
            // report for each of its stages.
            if (mapId <= 500 && !story) {
                pack.report().content(kStages, where + " in " + mapWhere + " is not one of its stages x01-x04");
            }
            const std::string& queue = ResourcePack::text(s, "enemyId");
            // The queue is a comma list such as "50|0,51|0", where the part before the bar is the
            // enemy id.
            for (const std::string& entry : GameTool::splitStr(queue, ",")) {
                const std::vector<std::string> parts = GameTool::splitStr(entry, "|");
                if (parts.size() != 2 || !ResourcePack::isCanonicalId(parts[0])) {
                    pack.report().content(kStages, where + ": enemy entry \"" + entry + "\" is not \"enemyId|0\"");
                } else if (!enemies.count(leadingInt(parts[0]))) {
                    pack.report().content(kStages, where + ": enemy " + parts[0] + " is not in enemyList.plist");
                }
            }
            if (queue.empty()) {
                pack.report().content(kStages, where + ": enemyId is empty");
            }
            // Only story stages have this limit on the text. An entry like "50|0" takes 4 bytes
            // and each comma one more, so the 63 usable bytes hold 12 such entries (59 bytes), and
            // a 13th would make 64.
            if (story) {
                checkCapacity(pack, kStages, where, s, "enemyId", 64);
            }
            const int batch = ResourcePack::number(s, "batchNumber");
            // The target stage is the one challenge 0 names. It may have up to 6 batches, any
            // other stage up to 4.
            const int batchLimit = layerId == targetStage ? 6 : 4;
            if (batch < 1 || batch > batchLimit) {
                pack.report().content(kStages, where + ": batchNumber " + idText(batch) + " is outside 1-" +
                                                   idText(batchLimit));
            }
            const int type = ResourcePack::number(s, "type");
            if (type != 0 && type != 1) {
                pack.report().content(kStages, where + ": type " + idText(type) + " is not 0 or 1");
            } else if (type == 1 && ResourcePack::number(s, "time") < 1) {
                pack.report().content(kStages, where + ": timed waves (type 1) need a time of at least 1");
            } else if (type == 1 && endlessStages.count(layerId)) {
                pack.report().content(kStages, where + ": the stage of challenges 1 and 2 needs type 0");
            }
            const std::vector<std::string> talk = GameTool::splitStr(ResourcePack::text(s, "talk"), "|");
            if (story && talk.empty()) {
                pack.report().content(kStages, where + ": talk is empty; every story stage needs dialogue");
            }
            for (const std::string& line : talk) {
                // A line that is not written as the plain decimal id is reported even if its
                // number is known.
                if (!lines.count(leadingInt(line)) || !ResourcePack::isCanonicalId(line)) {
                    pack.report().content(kStages, where + ": talk line " + line + " is not in talkList.plist");
                }
            }
            if (story) {
                const int next = ResourcePack::number(s, "nextStage");
                // Stages follow on within a map, as 101 leads to 102. The fourth leads to the
                // first of the next map: 104 + 97 is 201. Stage 504 ends the story with 0.
                const int expected = layerId == 504 ? 0 : layerId % 100 == 4 ? layerId + 97 : layerId + 1;
                if (next != expected) {
                    pack.report().content(kStages, where + ": nextStage " + idText(next) + " should be " +
                                                       idText(expected));
                }
            }
        }
    }
    for (int m = 100; root && m <= 500; m += 100) {
        for (int n = 1; n <= 4; ++n) {
            // A map that is absent was reported above, so its four stages are not listed again.
            // For a map without usable stages the [] adds an empty set, and stageExists still
            // answers false for it.
            if (maps.count(m) && !facts.stagesOfMap[m].count(m + n)) {
                pack.report().content(kStages, "story stage " + idText(m + n) + " is missing from map " + idText(m));
            }
        }
    }
    return facts;
}

// An unknown map gives false, just as an unknown stage does. The lookup uses find because the
// facts are const here and [] would have to insert.
bool stageExists(const StageFacts& facts, int mapId, int layerId)
{
    auto found = facts.stagesOfMap.find(mapId);
    return found != facts.stagesOfMap.end() && found->second.count(layerId);
}

// Must run after checkStages, because lock, clear and challenge entries are compared with the
// stages recorded there.
void checkSaveFiles(ResourcePack& pack, const StageFacts& facts)
{
    const char* profiles = "playerInfoList.plist";
    const Dictionary* info = pack.catalogue(profiles);
    const Dictionary* profile = info ? info->dictionaryForKey("1") : nullptr;
    if (info && !profile) {
        pack.report().content(profiles, "entry \"1\" is missing");
    }
    if (profile) {
        checkCapacity(pack, profiles, "profile 1", profile, "name", 64);
        const Dictionary* gunOpen = pack.catalogue("gunOpen.plist");
        const int price = ResourcePack::number(entryOf(pack.catalogue(kGuns), 2000), "price");
        // Matters only while gun 2000 is still locked. Coins equal to the price are enough: at a
        // price of 300, 300 coins pass and 299 are reported.
        if (ResourcePack::number(gunOpen, "2000") == 0 && ResourcePack::number(profile, "coin") < price) {
            pack.report().content(profiles, "starting coins are below the price of gun 2000 (" + idText(price) +
                                                "); the guide's purchase would fail");
        }
    }

    const char* mapLock = "mapLock.plist";
    const Dictionary* locks = pack.catalogue(mapLock);
    for (int id : pack.ids(mapLock)) {
        checkFlag(pack, mapLock, idText(id), ResourcePack::text(locks, idText(id)));
    }
    for (int m = 100; locks && m <= 500; m += 100) {
        if (!locks->hasKey(idText(m))) {
            pack.report().content(mapLock, "map " + idText(m) + " has no entry");
        }
    }
    // Builds ten file names, from map1stageLock.plist to map5stageClear.plist. File number n
    // belongs to map n * 100, so map3stageLock.plist must cover stages 301 to 304.
    for (int n = 1; n <= 5; ++n) {
        for (const char* kind : {"Lock", "Clear"}) {
            const std::string file = "map" + idText(n) + "stage" + kind + ".plist";
            const Dictionary* flags = pack.catalogue(file);
            const std::set<int> ids = pack.ids(file);
            for (int id : ids) {
                checkFlag(pack, file, idText(id), ResourcePack::text(flags, idText(id)));
                // The comparison goes both ways: here entries without a stage are found, and the
                // loop below finds stages without an entry.
                if (!stageExists(facts, n * 100, id)) {
                    pack.report().content(file, "stage " + idText(id) + " is not a stage of map " + idText(n * 100));
                }
            }
            for (int s = 1; flags && s <= 4; ++s) {
                if (!ids.count(n * 100 + s)) {
                    pack.report().content(file, "stage " + idText(n * 100 + s) + " has no entry");
                }
            }
        }
    }

    const char* achievements = "achievementList.plist";
    const Dictionary* list = pack.catalogue(achievements);
    const std::set<int> ids = pack.ids(achievements);
    for (int id : ids) {
        const Dictionary* a = entryOf(list, id);
        const std::string where = "achievement " + idText(id);
        if (id < 1000 || id > 1999) {
            pack.report().content(achievements, where + ": ids must lie in 1000-1999");
        }
        checkCapacity(pack, achievements, where, a, "achievement", 32);
        checkCapacity(pack, achievements, where, a, "discreption", 128);
        // The record's description is passed in place of the key, so that the message tells which
        // achievement has the bad flag.
        checkFlag(pack, achievements, where + " whetherComplete", ResourcePack::text(a, "whetherComplete"));
    }
    for (int id : {1000, 1008, 1016, 1017}) {
        if (list && !ids.count(id)) {
            pack.report().content(achievements, "achievement " + idText(id) + ", completed by the game, is missing");
        }
    }

    const char* challengesFile = "challengeList.plist";
    const Dictionary* challenges = pack.catalogue(challengesFile);
    // Comparing whole sets finds missing and extra ids alike and gives one report for both.
    if (challenges && pack.ids(challengesFile) != std::set<int>{0, 1, 2}) {
        pack.report().content(challengesFile, "must hold exactly the challenges 0, 1 and 2");
    }
    for (int id = 0; challenges && id <= 2; ++id) {
        const Dictionary* c = entryOf(challenges, id);
        if (!c) {
            continue;
        }
        const std::string where = "challenge " + idText(id);
        checkCapacity(pack, challengesFile, where, c, "name", 32);
        checkCapacity(pack, challengesFile, where, c, "description", 128);
        const int mapId = ResourcePack::number(c, "mapID");
        const int layerId = ResourcePack::number(c, "stageID");
        // The tile map is asked for only when the stage exists in the given map, so a wrong
        // reference gets a single report.
        if (!stageExists(facts, mapId, layerId)) {
            pack.report().content(challengesFile, where + ": stage " + idText(layerId) + " is not in map " +
                                                      idText(mapId) + " of stageList.plist");
        } else if (GameTool::sharedGameTool()->getMapUrlWithMapLayerId(layerId).empty()) {
            pack.report().content(challengesFile, where + ": stage " + idText(layerId) + " has no tile map");
        }
    }

    const char* loginFile = "loginList.plist";
    const Dictionary* login = pack.catalogue(loginFile);
    // Seven days counted from 0. As with the challenges, one missing or extra id fails the whole
    // comparison.
    if (login && pack.ids(loginFile) != std::set<int>{0, 1, 2, 3, 4, 5, 6}) {
        pack.report().content(loginFile, "must hold exactly the days 0-6");
    }
    for (int day = 0; login && day <= 6; ++day) {
        if (const Dictionary* d = entryOf(login, day)) {
            checkCapacity(pack, loginFile, "day " + idText(day), d, "date", 64);
        }
    }
}

// The name list is plain text separated by "|" and not a catalogue, so it is read byte by byte
// here instead of through pack.catalogue.
void checkNames(ResourcePack& pack)
{
    const char* file = "NameList.txt";
    // Counted before the existence test, so a missing list is still part of the number of files
    // checked.
    pack.report().checkedFile();
    std::string bytes;
    if (!pack.exists(file)) {
        pack.report().content(file, "file is missing");
        return;
    }
    // If the file cannot be opened, the text stays empty and the name count below falls short, so
    // the failure still leads to a report.
    std::FILE* in = std::fopen(pack.pathOf(file).c_str(), "rb");
    if (in) {
        char chunk[4096];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
            // The chunk has no terminator and the last read is usually shorter than the buffer, so
            // exactly the bytes received are appended.
            bytes.append(chunk, got);
        }
        std::fclose(in);
    }
    // Line breaks at the end do not belong to the last name. Without this, a list ending in "|"
    // and a line break would count the break as one more name.
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) {
        bytes.pop_back();
    }
    const std::size_t names = GameTool::splitStr(bytes, "|").size();
    if (names < 51) {
        pack.report().content(file, "holds " + std::to_string(names) + " names; the ranking needs at least 51");
    }
}

} // namespace

void checkCatalogues(ResourcePack& pack)
{
    const Guns guns = checkGuns(pack);
    const std::set<int> buffs = checkBuffs(pack);
    // Returns nothing, because checkCharacters looks up the skill records it needs by itself.
    checkSkills(pack, buffs);
    const Characters characters = checkCharacters(pack, guns);
    const std::set<int> enemies = checkEnemies(pack);
    const std::set<int> lines = checkDialogue(pack, characters.ids);
    const StageFacts facts = checkStages(pack, enemies, lines, characters.ids);
    checkSaveFiles(pack, facts);
    checkNames(pack);
}
