/*
 * Collects the armatures named by the player and enemy catalogues, plus a few fixed effects, and
 * checks each against the way it is played. A user becomes an ArmatureUse that goes through
 * ArmatureChecker::check, which loads a description once per path, compares its displays with the
 * sheet's frame names, then applies the rules for that kind of use. The checker remembers paths,
 * uses and loaded data between calls, so one instance has to serve the whole run. Nothing is
 * returned: findings go to the report held by the ResourcePack.
 */
#include "ArmatureChecks.h"

#include "ResourcePack.h"

#include "data/TextNumber.h"
#include "engine/base/Log.h"
#include "engine/formats/Plist.h"
#include "engine/formats/armature/ArmatureParser.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using engine::ArmatureData;
using engine::Dictionary;
using engine::MovementData;

namespace {

// What a user plays on an armature. Characters and the network enemies
// (70-79) share the player's 28-movement table, picked by the weapon's action
// flag; the others have small fixed sets.
enum class Uses { Player, Enemy, Target, OneShotEffect, LoopingEffect, RankStamps };

constexpr int kPlayerMovements = 28;
constexpr int kEnemyMovements = 8;
// Movements 0 (stand), 1 (break to the left) and 3 (break to the right).
constexpr int kTargetMovements = 4;
constexpr int kEnemyAttack = 3;
constexpr int kRankStamps = 3;

struct ReturnToStand {
    int movement;
    const char* meaning;
};
// The fire movements of action flags 1, 2, 4, 5 and 6, and the throw: the
// game returns to stand only on their frame event "100" or "101".
const ReturnToStand kPlayerReturns[] = {{1, "fire, flag 1"}, {6, "fire, flag 2"}, {10, "fire, flag 4"},
                                        {14, "fire, flag 5"}, {17, "fire, flag 6"}, {23, "throw"}};

// One user of one armature. Several may share a path; the first to arrive is the one named in
// messages about missing files. checkArmatures fills the fields by position, so their order
// matters.
struct ArmatureUse {
    std::string path;   // "hero01", "action/ShellCase"
    std::string owner;  // the file that names it, for missing-asset lines
    std::string user;   // "character 1", "enemy 80"
    Uses uses;
    bool facesRight = false;  // enemies below 70 are mirrored by the game
    bool required = true;     // false: checked only when present
};

bool hasReturnEvent(const MovementData& movement)
{
    for (const engine::FrameEventData& event : movement.events) {
        if (event.name == "100" || event.name == "101") {
            return true;
        }
    }
    return false;
}

// "action/ShellCase" gives "ShellCase", and "hero01", with no slash, comes back whole. load()
// needs this because a description is searched by bare name, without the folder.
std::string baseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The frame names of a sprite sheet; false (reported) when it does not parse.
bool sheetFrames(ResourcePack& pack, const std::string& file, std::set<std::string>& out)
{
    std::string bytes;
    if (!pack.readBytes(file, bytes)) {
        return false;
    }
    pack.report().checkedFile();
    std::string why;
    // The reason for a failure arrives through the log, so the sink is swapped for one that stores
    // the line; each line overwrites the one before, leaving the last for the report. The lambda
    // refers to a local string, so the old sink must be back before this function returns.
    engine::LogSink previous = engine::setLogSink([&why](const std::string& line) { why = line; });
    engine::RefPtr<Dictionary> sheet(engine::plist::parseDictionary(bytes, file));
    engine::setLogSink(previous);
    if (!sheet) {
        pack.report().content(file, "not a sprite sheet (" + why + ")");
        return false;
    }
    const Dictionary* frames = sheet->dictionaryForKey("frames");
    // A missing table and an empty one are treated alike. The caller then skips the display check,
    // which leaves one report for the sheet instead of one for each display.
    if (!frames || frames->count() == 0) {
        pack.report().content(file, "sprite sheet has no \"frames\"");
        return false;
    }
    for (const auto& [name, value] : *frames) {
        // A bad entry is reported and left out, but the sheet still counts as usable.
        if (!frames->dictionaryForKey(name)) {
            pack.report().content(file, "frame \"" + name + "\" is not a dictionary");
            continue;
        }
        out.insert(name);
    }
    return true;
}

class ArmatureChecker {
public:
    explicit ArmatureChecker(ResourcePack& pack) : _pack(pack)
    {
        // The weapon sheet is read (and its faults told) with the other
        // property lists; here only its frame names matter.
        const Dictionary* sheet = _pack.exists("gunpicture.plist") ? _pack.catalogue("gunpicture.plist") : nullptr;
        if (const Dictionary* frames = sheet ? sheet->dictionaryForKey("frames") : nullptr) {
            // Set even when "frames" holds no entries. If the sheet or its table is absent the
            // optional stays empty, and no display can be excused by a weapon frame.
            _gunFrames.emplace();
            for (const auto& [name, value] : *frames) {
                _gunFrames->insert(name);
            }
        }
    }

    // Files are checked on the first use of a path, movements on the first use of each pair of
    // path and kind. For "hero01" the files are hero01.ExportJson, hero010.plist and hero010.png:
    // the 0 belongs to the suffix, not to the name.
    void check(const ArmatureUse& use)
    {
        const std::string description = use.path + ".ExportJson";
        const std::string sheet = use.path + "0.plist";
        const std::string picture = use.path + "0.png";
        if (!_filesSeen.insert(use.path).second) {
            // Already looked at; only a new kind of use has anything left to say.
            if (auto loaded = _loaded.find(use.path); loaded != _loaded.end() && loaded->second) {
                checkMovements(use, description, *loaded->second);
            }
            return;
        }
        for (const std::string& file : {description, sheet, picture}) {
            if (use.required && !_pack.exists(file)) {
                _pack.report().missingAsset(use.owner, "missing asset: " + file + " (armature of " + use.user + ")");
            }
        }
        const ArmatureData* armature = _pack.exists(description) ? load(use, description) : nullptr;
        // Null is stored too; it tells later uses of the path that there are no movements to
        // check.
        _loaded[use.path] = armature;
        if (!armature) {
            return;
        }
        std::set<std::string> frames;
        // Displays come from the description, so the sheet is read only once that has loaded. A
        // bad sheet does not stop the movement check, which needs no frames.
        if (_pack.exists(sheet) && sheetFrames(_pack, sheet, frames)) {
            checkDisplays(use, description, sheet, *armature, frames);
        }
        checkMovements(use, description, *armature);
    }

private:
    const ArmatureData* load(const ArmatureUse& use, const std::string& description)
    {
        std::string bytes;
        if (!_pack.readBytes(description, bytes)) {
            return nullptr;
        }
        _pack.report().checkedFile();
        std::string why;
        std::vector<engine::RefPtr<ArmatureData>> armatures;
        engine::LogSink previous = engine::setLogSink([&why](const std::string& line) { why = line; });
        const bool parsed = engine::armature::parseDescription(bytes, description, armatures);
        engine::setLogSink(previous);
        if (!parsed) {
            _pack.report().content(description, "the armature parser refuses it (" + why + ")");
            return nullptr;
        }
        const std::string name = baseName(use.path);
        for (const engine::RefPtr<ArmatureData>& armature : armatures) {
            if (armature->getName() == name) {
                // The local vector drops its references on return. This copy keeps the armature
                // alive for the raw pointer that _loaded holds as long as the checker exists.
                _kept.push_back(armature);
                return armature.get();
            }
        }
        _pack.report().content(description, "holds no armature named \"" + name + "\"");
        return nullptr;
    }

    void checkDisplays(const ArmatureUse& use, const std::string& description, const std::string& sheet,
                       const ArmatureData& armature, const std::set<std::string>& frames)
    {
        // Characters get the weapon sheet registered under their description.
        const bool weaponFrames = use.uses == Uses::Player && _gunFrames;
        for (const engine::BoneData& bone : armature.getBones()) {
            for (const engine::ArmatureDisplayData& display : bone.displays) {
                const std::string& frame = display.frameName;
                // An empty frame name is passed over. Otherwise the frame must be in the
                // armature's own sheet or, for Uses::Player, may come from the weapon sheet. As
                // this runs once per path, the first user's kind decides whether weapon frames
                // count.
                if (frame.empty() || frames.count(frame) || (weaponFrames && _gunFrames->count(frame))) {
                    continue;
                }
                _pack.report().content(sheet, "no frame \"" + frame + "\" (shown by bone \"" + bone.name + "\" of " +
                                                  description + ")");
            }
        }
    }

    void checkMovements(const ArmatureUse& use, const std::string& description, const ArmatureData& armature)
    {
        // Two characters sharing one armature give one set of findings, in the first one's name. A
        // user of another kind on the same path is still checked under its own rules.
        if (!_usesSeen.insert({use.path, use.uses}).second) {
            return;
        }
        LintReport& report = _pack.report();
        const auto& movements = armature.getMovements();
        const int count = static_cast<int>(movements.size());
        // With 20 movements where 28 are needed, the message reads "20 movements; character 1
        // plays movements 0-27". Extra movements are accepted.
        const auto needMovements = [&](int needed) {
            if (count < needed) {
                report.content(description, std::to_string(count) + " movements; " + use.user + " plays movements 0-" +
                                                std::to_string(needed - 1));
            }
        };
        const auto needBone = [&](const char* bone, const char* meaning) {
            if (armature.boneIndex(bone) < 0) {
                report.content(description, std::string("no bone \"") + bone + "\" (" + meaning + "; " + use.user + ")");
            }
        };
        // An index past the end is left to needMovements, which reports the short table; the test
        // also keeps the subscript in range.
        const auto needReturn = [&](int index, const char* meaning) {
            if (index < count && !hasReturnEvent(movements[static_cast<std::size_t>(index)])) {
                report.content(description, "movement " + std::to_string(index) + " (" + meaning +
                                                ") has no frame event \"100\" or \"101\" to return to stand (" +
                                                use.user + ")");
            }
        };
        const auto needLoop = [&](bool loop, const char* meaning) {
            if (count > 0 && movements[0].loop != loop) {
                report.content(description, std::string("movement 0 (") + meaning + ") must " + (loop ? "" : "not ") +
                                                "loop (" + use.user + ")");
            }
        };

        switch (use.uses) {
        case Uses::Player:
            needMovements(kPlayerMovements);
            needBone("qiang", "the weapon");
            needBone("fire", "the muzzle");
            for (const ReturnToStand& r : kPlayerReturns) {
                needReturn(r.movement, r.meaning);
            }
            // A missing bone was already reported by needBone, so this speaks only of one that
            // exists without displays.
            if (const int weapon = armature.boneIndex("qiang"); weapon >= 0) {
                if (armature.getBones()[static_cast<std::size_t>(weapon)].displays.empty()) {
                    report.content(description, "bone \"qiang\" has no display 0 for the weapon picture to replace");
                }
            }
            break;
        case Uses::Enemy:
            needMovements(kEnemyMovements);
            needReturn(kEnemyAttack, "attack");
            needLoop(true, "stand");
            break;
        case Uses::Target:
            needMovements(kTargetMovements);
            break;
        case Uses::OneShotEffect:
            needMovements(1);
            needLoop(false, "the effect");
            // The game removes it at its first movement event, which comes
            // after the blend-in: the blend-in is all the screen time it gets.
            if (count > 0 && movements[0].blendIn <= 0) {
                report.content(description, "movement 0 has no blend-in, so it is removed before it shows (" +
                                                use.user + ")");
            }
            break;
        case Uses::LoopingEffect:
            needMovements(1);
            needLoop(true, "the effect");
            break;
        case Uses::RankStamps:
            needMovements(kRankStamps);
            // Stops at the smaller count: with 2 movements, 0 and 1 are still tested, and
            // needMovements has reported the missing third.
            for (int i = 0; i < count && i < kRankStamps; ++i) {
                if (movements[static_cast<std::size_t>(i)].loop) {
                    report.content(description, "movement " + std::to_string(i) +
                                                    " (rank stamp) loops; its last frame must hold");
                }
            }
            break;
        }
        if (use.uses == Uses::Player || use.uses == Uses::Enemy) {
            checkFacing(use, description, armature);
        }
    }

    // Whatever the hand holds sits on the side the art faces.
    void checkFacing(const ArmatureUse& use, const std::string& description, const ArmatureData& armature)
    {
        const int weapon = armature.boneIndex("qiang");
        if (weapon < 0) {
            return;
        }
        const float x = armature.getBones()[static_cast<std::size_t>(weapon)].rest.x;
        // x is the bone's position in its rest pose, positive being right. With facesRight set, 12
        // passes and -12 is reported; without it the results swap. Exactly 0 is reported either
        // way.
        if (use.facesRight ? x <= 0 : x >= 0) {
            _pack.report().content(description, std::string("bone \"qiang\" sits ") + (x <= 0 ? "left" : "right") +
                                                    " of the body, but " + use.user + " must face " +
                                                    (use.facesRight ? "right" : "left"));
        }
    }

    ResourcePack& _pack;
    std::optional<std::set<std::string>> _gunFrames;
    std::set<std::string> _filesSeen;
    std::set<std::pair<std::string, Uses>> _usesSeen;
    // Pointers borrowed from _kept, or null for a description that was absent or refused.
    std::map<std::string, const ArmatureData*> _loaded;
    std::vector<engine::RefPtr<ArmatureData>> _kept;
};

// Enemy ids queued on the stage challenge 0 (the time trial) plays: its
// targets never attack, so they need no attack movement of their own.
std::set<int> timeTrialTargets(ResourcePack& pack)
{
    std::set<int> ids;
    const Dictionary* challenges = pack.catalogue("challengeList.plist");
    // Follows challenge 0 to its map and then its stage. Each step tests the one before, so a
    // missing link carries null down to stage.
    const Dictionary* trial = challenges ? challenges->dictionaryForKey("0") : nullptr;
    const Dictionary* stages = trial ? pack.catalogue("stageList.plist") : nullptr;
    const Dictionary* map = stages ? stages->dictionaryForKey(ResourcePack::text(trial, "mapID")) : nullptr;
    const Dictionary* list = map ? map->dictionaryForKey("stage") : nullptr;
    const Dictionary* stage = list ? list->dictionaryForKey(ResourcePack::text(trial, "stageID")) : nullptr;
    const std::string queue = ResourcePack::text(stage, "enemyId");
    // For "80,81,80" the pieces start at 0, 3 and 6, and the set keeps 80 and 81. After the last
    // piece start is one past the size, which ends the loop. A trailing comma adds no empty piece,
    // since start then equals the size.
    for (std::size_t start = 0; start < queue.size();) {
        std::size_t end = queue.find(',', start);
        end = end == std::string::npos ? queue.size() : end;
        ids.insert(leadingInt(queue.substr(start, end - start)));
        start = end + 1;
    }
    return ids;
}

} // namespace

// Characters go first, then enemies, then the fixed effects, all through one checker. For a shared
// path this order decides which catalogue is named as the owner of a missing file.
void checkArmatures(ResourcePack& pack)
{
    ArmatureChecker checker(pack);

    if (const Dictionary* characters = pack.catalogue("playerList.plist")) {
        for (const auto& [key, value] : *characters) {
            const std::string name = ResourcePack::text(characters->dictionaryForKey(key), "animationName");
            if (!name.empty()) {
                checker.check({name, "playerList.plist", "character " + key, Uses::Player});
            }
        }
    }
    if (const Dictionary* enemies = pack.catalogue("enemyList.plist")) {
        const std::set<int> targets = timeTrialTargets(pack);
        for (const auto& [key, value] : *enemies) {
            const std::string name = ResourcePack::text(enemies->dictionaryForKey(key), "animationName");
            if (name.empty()) {
                continue;
            }
            const int id = leadingInt(key);
            // The range 70-79 is tested first, so it wins over the time trial queue. Outside it,
            // an id such as 85 is a Target when queued and an Enemy when not.
            const Uses uses = id >= 70 && id <= 79 ? Uses::Player
                                  : targets.count(id)  ? Uses::Target
                                                       : Uses::Enemy;
            // Ids below 70 ask for art that faces right: an attacking enemy 12 must hold its
            // weapon at x above 0, enemy 75 at x below 0.
            checker.check({name, "enemyList.plist", "enemy " + key, uses, id < 70});
        }
    }

    bool charge = false;
    if (const Dictionary* skills = pack.catalogue("skillList.plist")) {
        for (const auto& [key, value] : *skills) {
            charge = charge || ResourcePack::number(skills->dictionaryForKey(key), "skillType") == 1;
        }
    }
    checker.check({"action/ShellCase", "(game)", "the shell ejection", Uses::OneShotEffect});
    // Without a skill of type 1 the files may be absent, but a description that is present is
    // still held to the one-shot rules. The false on the next line fills facesRight, which this
    // kind does not use.
    checker.check({"action/manniu", charge ? "skillList.plist" : "(game)", "the charge skill", Uses::OneShotEffect,
                   false, charge});
    checker.check({"SSS", "(game)", "the result rank", Uses::RankStamps});
    checker.check({"skill_tishi", "(game)", "the upgrade hint", Uses::LoopingEffect});
    checker.check({"liuguang", "(game)", "the shine sweep", Uses::LoopingEffect});
}
