// The linter against the shipped pack and against broken copies of it: each
// fault must be reported with the file and what is wrong.
#include "Lint.h"

#include "data/GameLoader.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Tests of a damaged pack each make their own PackCopy, spoil it with a text replacement, a JSON
// edit, a removed file or a fixture copied over one, and pass its folder to lint. That helper runs
// the linter in this process and returns its exit code and report, which the tests search for the
// expected wording. Another test loads the shipped catalogues through GameLoader instead; it
// changes the shared FileUtils paths and the log sink, and so has to put the resource root and the
// sink back.
const std::string kResources = RAVEL_RESOURCES_DIR;
// Ends in a slash because the tests append fixture names directly.
const std::string kFixtures = std::string(RAVEL_FIXTURES_DIR) + "/lint/";

std::string readBytes(const fs::path& path)
{
    // Binary mode keeps line endings as they are, so an edit changes nothing but its target. A
    // file that cannot be opened reads as an empty string, which makes replace return false and
    // Json::parse throw.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
    // bytes are written before the linter opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A copy of the shipped pack in a temporary folder, removed afterwards.
class PackCopy {
public:
    PackCopy()
    {
        std::string pattern = (fs::temp_directory_path() / "ravel-lint-XXXXXX").string();
        // mkdtemp fills in the X's in place and returns the same buffer, which is copied into _dir
        // before pattern goes away.
        _dir = mkdtemp(pattern.data());
        // Recursive because the pack has subfolders, such as action.
        fs::copy(kResources, _dir, fs::copy_options::recursive);
    }
    ~PackCopy()
    {
        // The error_code form does not throw for a file system error, which must not escape a
        // destructor; a folder that cannot be removed is simply left behind.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    const std::string& dir() const { return _dir; }

    // Replaces the first occurrence; false when the text is not there, so a
    // case whose edit no longer applies fails instead of passing silently.
    bool replace(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string bytes = readBytes(_dir + "/" + file);
        // Only the first match is changed, so the text given must be one whose first occurrence is
        // the intended one.
        const std::size_t at = bytes.find(from);
        if (at == std::string::npos) {
            return false;
        }
        bytes.replace(at, from.size(), to);
        writeBytes(_dir + "/" + file, bytes);
        return true;
    }

private:
    std::string _dir;
};

using Json = nlohmann::json;

// Rewrites a JSON file of the copy (armature descriptions, layouts).
void editJson(const PackCopy& pack, const std::string& file, const std::function<void(Json&)>& edit)
{
    const std::string path = pack.dir() + "/" + file;
    // Throws on malformed JSON, which gtest reports as a failure of the test.
    Json json = Json::parse(readBytes(path));
    edit(json);
    // Writes the whole document anew with an indent of one and the keys in sorted order, so the
    // values survive but the original layout does not.
    writeBytes(path, json.dump(1));
}

// Indexing a mutable Json creates a missing key as null instead of failing, so the description
// must already have this shape.
Json& firstArmature(Json& description) { return description["armatures"][0]; }

Json& boneNamed(Json& description, const std::string& name)
{
    for (Json& bone : firstArmature(description)["bones"]) {
        if (bone["name"] == name) {
            return bone;
        }
    }
    // Marks the test as failed but still returns something to write to, so the caller's edit lands
    // in a dummy value rather than in the description.
    ADD_FAILURE() << "no bone " << name;
    static Json none;
    return none;
}

// Renames a bone everywhere the description names it, so the file still parses.
void renameBone(Json& description, const std::string& from, const std::string& to)
{
    // A bone's name occurs in three places: its own entry, the parent field of its children, and
    // the keys of each movement's tracks. Missing one would leave a dangling name and bring up a
    // different fault from the one wanted.
    Json& armature = firstArmature(description);
    for (Json& bone : armature["bones"]) {
        if (bone["name"] == from) bone["name"] = to;
        // contains comes first because indexing would add an empty parent to a bone that has none.
        if (bone.contains("parent") && bone["parent"] == from) bone["parent"] = to;
    }
    for (Json& movement : armature["movements"]) {
        Json& tracks = movement["bones"];
        // Here bones is an object keyed by name, not a list, so renaming means copying the track
        // and erasing the old key. A movement without a track for this bone is left alone.
        if (tracks.contains(from)) {
            tracks[to] = tracks[from];
            tracks.erase(from);
        }
    }
}

// Cuts one frame's entry out of a sprite sheet.
bool removeSheetFrame(const PackCopy& pack, const std::string& sheet, const std::string& frame)
{
    const std::string path = pack.dir() + "/" + sheet;
    std::string bytes = readBytes(path);
    const std::size_t at = bytes.find("<key>" + frame + "</key>");
    // The first closing tag after the key ends the frame's own dictionary, which holds only while
    // the entry has no dictionary nested in it. A key that is not found passes npos on, so the one
    // test below covers both failures.
    const std::size_t end = at == std::string::npos ? at : bytes.find("</dict>", at);
    if (end == std::string::npos) {
        return false;
    }
    // The 7 is the length of the closing tag: with the key at 100 and the tag at 300, 207 bytes
    // go, up to and including the tag.
    bytes.erase(at, end + 7 - at);
    writeBytes(path, bytes);
    return true;
}

void expectLines(const std::string& output, const std::vector<std::string>& expected)
{
    for (const std::string& line : expected) {
        // The added newline makes the expected text run to the end of its line, so a longer
        // message does not match; its start is not tied to the start of a line.
        EXPECT_NE(output.find(line + "\n"), std::string::npos) << "expected: " << line << "\ngot:\n" << output;
    }
}

struct LintResult {
    int code;
    std::string output;
};

// With assets left false, missing art is neither listed nor counted as a failure.
LintResult lint(const std::string& dir, bool assets = false)
{
    std::ostringstream out;
    const int code = runLint({dir, assets}, out);
    return {code, out.str()};
}

TEST(LintTest, ShippedPackPassesWithASummaryAndListsMissingArtOnlyOnRequest)
{
    const LintResult plain = lint(kResources);
    EXPECT_EQ(plain.code, 0) << plain.output;
    EXPECT_NE(plain.output.find("no problems"), std::string::npos) << plain.output;
    // One newline means that the summary is the whole report.
    EXPECT_EQ(std::count(plain.output.begin(), plain.output.end(), '\n'), 1) << plain.output;

    // With --assets, the only extra lines are art the pack still lacks (the
    // menus' pictures come with their screens), and any of them fails the run.
    const LintResult withAssets = lint(kResources, true);
    std::istringstream lines(withAssets.output);
    int missing = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("missing asset: ") != std::string::npos) {
            ++missing;
        } else {
            // rfind from position 0 tests for a prefix: a line that is not about missing art must
            // be the linter's own summary.
            EXPECT_EQ(line.rfind("ravelhold-lint: ", 0), 0u) << line;
        }
    }
    // The expected code follows from the count, so the test holds whether or not art is missing:
    // three such lines require 1, none requires 0.
    EXPECT_EQ(withAssets.code, missing > 0 ? 1 : 0) << withAssets.output;
}

TEST(LintTest, ShippedCataloguesLoadThroughTheGameLoaderWithoutComplaint)
{
    std::string pattern = (fs::temp_directory_path() / "ravel-lint-save-XXXXXX").string();
    const std::string writable = std::string(mkdtemp(pattern.data())) + "/";
    engine::FileUtils& files = engine::FileUtils::shared();
    // FileUtils is shared by the whole process, so the root is kept here and put back at the end
    // for the tests that follow.
    const std::string previousRoot = files.getResourceRoot();
    files.setResourceRoot(kResources);
    files.setWritablePath(writable);
    std::vector<std::string> errors;
    // Collects only the lines that begin with the error prefix; other log output is dropped while
    // this sink is in place.
    engine::LogSink previous = engine::setLogSink([&errors](const std::string& line) {
        if (line.rfind("error: ", 0) == 0) {
            errors.push_back(line);
        }
    });

    // Must run after the paths and the sink are set, as it reads through the first and complains
    // through the second.
    GameLoader::shareGameLoader()->loadingPlist();

    // The sink refers to the local errors vector, so it is taken out before the function can end.
    engine::setLogSink(previous);
    // The message is evaluated only when the expectation fails, and then errors has a first
    // element.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // An empty error list alone would also fit a loader that read nothing, so one character and
    // one stage are looked up as well.
    EXPECT_NE(PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(1), nullptr);
    EXPECT_NE(MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(600, 601), nullptr);
    EXPECT_TRUE(fs::exists(writable + "jiashuju.plist"));
    // Releases what loading left in the pool before the paths change and the folder goes.
    engine::AutoreleasePool::current().drain();
    files.setResourceRoot(previousRoot);
    files.setWritablePath("");
    fs::remove_all(writable);
}

struct TextFault {
    const char* file;
    const char* from;
    const char* to;
    // A part of the report, not always a full line: some rows stop where the parser's own wording
    // begins.
    const char* expected;
};

TEST(LintTest, EachCatalogueFaultIsReportedWithItsFile)
{
    // The skill edit stands twice because it breaks two rules, each with its own report. The size
    // rows go just past 63 bytes: 13 enemy entries of 4 bytes and 12 commas make 64, and 22
    // Chinese characters of 3 bytes each make 66. The coin row leaves 20 coins against a price of
    // 30.
    const TextFault faults[] = {
        {"talkList.plist", "<key>10101</key>", "<key>99901</key>",
         "stageList.plist: stage 101: talk line 10101 is not in talkList.plist"},
        {"skillList.plist", "<string>10103</string>", "<string>10199</string>",
         "skillList.plist: skill 10102: nextSkillId 10199 is not in skillList.plist"},
        {"skillList.plist", "<string>10103</string>", "<string>10199</string>",
         "skillsave.plist: character 1: the skill chain from 10101 does not reach level 5"},
        {"stageList.plist", "<string>80|0,80|0,80|0,81|0,80|0,81|0</string>",
         "<string>80|0,80|0,80|0,81|0,80|0,81|0,80|0,80|0,80|0,81|0,80|0,81|0,80|0</string>",
         "stageList.plist: stage 101: \"enemyId\" is 64 bytes, more than its capacity of 63"},
        {"stageList.plist", "<string>80|0,80|0,80|0,81|0,80|0,81|0</string>", "<string>80|0,47|0</string>",
         "stageList.plist: stage 101: enemy 47 is not in enemyList.plist"},
        {"enemyList.plist", "<key>70</key>", "<key>69</key>", "enemyList.plist: required enemy 70 is missing"},
        {"gunOpen.plist", "<plist version=\"1.0\">", "<plist",
         "gunOpen.plist: not a property list with a top-level dictionary (error: plist 'gunOpen.plist': malformed XML"},
        {"gunOpen.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "bplist00",
         "gunOpen.plist: not a property list with a top-level dictionary (error: plist 'gunOpen.plist': a binary "
         "property list"},
        {"mygun.plist", "<key>1</key>", "<key>01</key>",
         "mygun.plist: key \"01\" is not the decimal text of an id"},
        {"playerInfoList.plist", "<string>500</string>", "<string>20</string>",
         "playerInfoList.plist: starting coins are below the price of gun 2000 (30)"},
        {"playerList.plist", "<string>林烈</string>", "<string>林烈林烈林烈林烈林烈林烈林烈林烈林烈林烈林烈</string>",
         "playerList.plist: character 1: \"playerName\" is 66 bytes, more than its capacity of 63"},
        {"gunList.plist", "<key>price</key>\n\t\t<string>30</string>", "<key>price</key>\n\t\t<string>900</string>",
         "gunList.plist: gun 2004 costs no more than 2000; 2000 must be the unique cheapest main gun"},
        {"stage1_1.tmx", "name=\"target_4\"", "name=\"target_9\"",
         "stage1_1.tmx: object group \"object\" has no object \"target_4\""},
        {"challengeList.plist", "<string>601</string>", "<string>603</string>",
         "challengeList.plist: challenge 0: stage 603 is not in map 600 of stageList.plist"},
    };
    for (const TextFault& fault : faults) {
        // A fresh copy for each row, so that no report can come from an earlier row's damage.
        PackCopy pack;
        // A stale edit ends the test here, so the rows after it are not tried.
        ASSERT_TRUE(pack.replace(fault.file, fault.from, fault.to)) << fault.file << ": " << fault.from;
        const LintResult result = lint(pack.dir());
        EXPECT_EQ(result.code, 1) << fault.expected;
        EXPECT_NE(result.output.find(fault.expected), std::string::npos)
            << "expected: " << fault.expected << "\ngot:\n" << result.output;
    }
}

TEST(LintTest, EveryScalarTheReaderTakesAsTextIsAccepted)
{
    PackCopy pack;
    ASSERT_TRUE(pack.replace("gunOpen.plist", "<string>1</string>", "<integer>1</integer>"));
    // A boolean element has no text of its own, yet it must be accepted where the text 0 stood.
    ASSERT_TRUE(pack.replace("gunOpen.plist", "<string>0</string>", "<false/>"));
    ASSERT_TRUE(pack.replace("playerOpen.plist", "<string>0</string>", "<integer>0</integer>"));
    ASSERT_TRUE(pack.replace("playerInfoList.plist", "<string>500</string>", "<real>500</real>"));
    const LintResult result = lint(pack.dir());
    // The edits change only the type of an element, not its value, so a nonzero code means that a
    // type was refused.
    EXPECT_EQ(result.code, 0) << result.output;
}

TEST(LintTest, EachBrokenStageMapIsReported)
{
    // Lists several texts because one map can break several rules, and all of them must be
    // reported in the same run.
    struct MapFault {
        const char* fixture;
        std::vector<std::string> expected;
    };
    // no_enemy_2.tmx stands twice because it has two faults: the missing enemy, and a spawn at
    // (16, 32), below 145 on both axes and so under the joystick.
    const MapFault faults[] = {
        {"no_enemy_2.tmx", {"stage1_2.tmx: object group \"object\" has no object \"enemy_2\""}},
        {"floating_spawn.tmx",
         {"stage1_2.tmx: object \"protegonist\" at (320, 448) does not stand above a platform (none within 64 px "
          "below in column 10)"}},
        {"split_map.tmx",
         {"stage1_2.tmx: object \"enemy_2\" (column 18, row 14) is cut off from the player's spawn: no path of "
          "platform tiles joins them"}},
        {"second_spawn.tmx",
         {"stage1_2.tmx: object group \"object\" has 2 objects \"protegonist\"; the player has exactly one spawn"}},
        {"no_enemy_2.tmx",
         {"stage1_2.tmx: object \"protegonist\" puts the player under the on-screen joystick: its body would start "
          "at (16, 32) on screen, inside the joystick's area below (145, 145)"}},
        {"thick_visible_solid.tmx",
         {"stage1_2.tmx: layer \"collisionElement\" must be hidden (visible=\"0\")",
          "stage1_2.tmx: platform thicker than one tile row at column 3, rows 11-12",
          "stage1_2.tmx: no gap down to the bottom edge: the lowest platform row 14 has no hole"}},
    };
    for (const MapFault& fault : faults) {
        PackCopy pack;
        // Every fixture takes the place of stage1_2.tmx, so the reports carry that name and not
        // the fixture's. Without overwrite_existing the copy would fail, as the file is already
        // there.
        fs::copy_file(kFixtures + fault.fixture, pack.dir() + "/stage1_2.tmx", fs::copy_options::overwrite_existing);
        const LintResult result = lint(pack.dir());
        EXPECT_EQ(result.code, 1) << fault.fixture;
        for (const std::string& line : fault.expected) {
            EXPECT_NE(result.output.find(line), std::string::npos)
                << "expected: " << line << "\ngot:\n" << result.output;
        }
    }
}

TEST(LintTest, MissingMapAndMissingGunFrameAreTold)
{
    PackCopy pack;
    fs::remove(pack.dir() + "/stage3_2.tmx");
    fs::copy_file(kFixtures + "gunpicture_without_2003.plist", pack.dir() + "/gunpicture.plist",
                  fs::copy_options::overwrite_existing);
    // Assets are off, so the exit code of 1 comes from the missing tile map alone: that counts as
    // a content fault, unlike the missing gun frame.
    const LintResult plain = lint(pack.dir());
    EXPECT_EQ(plain.code, 1);
    EXPECT_NE(plain.output.find("stage3_2.tmx: tile map is missing (used by stage 302)"), std::string::npos)
        << plain.output;
    // A missing frame is art; it shows only when assets are asked for.
    EXPECT_EQ(plain.output.find("2003.png"), std::string::npos) << plain.output;
    const LintResult withAssets = lint(pack.dir(), true);
    EXPECT_NE(withAssets.output.find("gunpicture.plist: missing asset: frame 2003.png"), std::string::npos)
        << withAssets.output;
    // A frame that is still in the sheet must not be listed along with the one that is gone.
    EXPECT_EQ(withAssets.output.find("frame 2004.png"), std::string::npos);
}

TEST(LintTest, OneBrokenCopyHasEachArmatureMapAndLayoutFaultReported)
{
    PackCopy pack;
    // Leaves movements 0 to 19, while character 3 needs 0 to 27. The file must have at least 20
    // movements, or the iterator would pass the end.
    editJson(pack, "hero03.ExportJson", [](Json& d) {
        Json& movements = firstArmature(d)["movements"];
        movements.erase(movements.begin() + 20, movements.end());
    });
    ASSERT_TRUE(removeSheetFrame(pack, "hero050.plist", "hero05_head.png"));
    fs::copy_file(kFixtures + "no_enemy_2.tmx", pack.dir() + "/stage1_2.tmx", fs::copy_options::overwrite_existing);
    fs::copy_file(kFixtures + "peoplechoose_1_broken.json", pack.dir() + "/peoplechoose_1.json",
                  fs::copy_options::overwrite_existing);
    editJson(pack, "talk.json", [](Json& d) {
        Json& children = d["root"]["children"][0]["children"];
        for (auto it = children.begin(); it != children.end(); ++it) {
            if ((*it)["name"] == "talktxt") {
                // Erasing invalidates the iterator, so the loop has to stop here rather than step
                // on.
                children.erase(it);
                break;
            }
        }
    });
    // Empties the list but keeps the key, so the report concerns the missing animation and not an
    // unreadable layout.
    editJson(pack, "taskComplete.json", [](Json& d) { d["animations"] = Json::array(); });

    // One run covers all the edits above, so a fault in one file must not keep the linter from
    // checking the others.
    const LintResult result = lint(pack.dir());
    EXPECT_EQ(result.code, 1);
    expectLines(result.output,
                {
                    "hero03.ExportJson: 20 movements; character 3 plays movements 0-27",
                    "hero050.plist: no frame \"hero05_head.png\" (shown by bone \"head\" of hero05.ExportJson)",
                    "stage1_2.tmx: object group \"object\" has no object \"enemy_2\"",
                    "talk.json: no widget background/talktxt",
                    "taskComplete.json: no animation gameOver",
                    "peoplechoose_1.json: no widget background/DisplayArea/nextbutton",
                    "peoplechoose_1.json: widget HomeButton is a label, not a button",
                    "peoplechoose_1.json: no animation next_up",
                    "peoplechoose_1.json: animation close lasts 0.80 s; the screen moves on after 0.62 s",
                });
    // Enemy 72 shares hero03's armature and table: one line, not two.
    EXPECT_EQ(result.output.find("enemy 72"), std::string::npos) << result.output;
}

TEST(LintTest, EachArmatureRuleNamesTheMovementOrBoneAndItsUser)
{
    struct ArmatureFault {
        const char* file;
        std::function<void(Json&)> edit;
        const char* expected;
    };
    // Each edit breaks one rule and leaves the JSON well formed. The muzzle bone is renamed
    // everywhere, so the file still parses but lacks the name looked for; the unknown parent, in
    // contrast, makes the parser itself refuse the file. That row's text stops at the bracket
    // because the parser's reason follows it.
    const ArmatureFault faults[] = {
        {"hero01.ExportJson", [](Json& d) { firstArmature(d)["movements"][23].erase("events"); },
         "hero01.ExportJson: movement 23 (throw) has no frame event \"100\" or \"101\" to return to stand "
         "(character 1)"},
        {"hero02.ExportJson", [](Json& d) { renameBone(d, "fire", "muzzle"); },
         "hero02.ExportJson: no bone \"fire\" (the muzzle; character 2)"},
        {"zombie80.ExportJson", [](Json& d) { firstArmature(d)["movements"][3].erase("events"); },
         "zombie80.ExportJson: movement 3 (attack) has no frame event \"100\" or \"101\" to return to stand "
         "(enemy 80)"},
        {"enemy50.ExportJson", [](Json& d) { boneNamed(d, "qiang")["x"] = -24.7; },
         "enemy50.ExportJson: bone \"qiang\" sits left of the body, but enemy 50 must face right"},
        {"action/ShellCase.ExportJson", [](Json& d) { firstArmature(d)["movements"][0]["blendIn"] = 0; },
         "action/ShellCase.ExportJson: movement 0 has no blend-in, so it is removed before it shows (the shell "
         "ejection)"},
        {"SSS.ExportJson", [](Json& d) { firstArmature(d)["bones"][0]["parent"] = "nobody"; },
         "SSS.ExportJson: the armature parser refuses it ("},
    };
    for (const ArmatureFault& fault : faults) {
        PackCopy pack;
        // Applies the row's edit to this copy only, after which the linter reads the rewritten
        // file.
        editJson(pack, fault.file, fault.edit);
        const LintResult result = lint(pack.dir());
        EXPECT_EQ(result.code, 1) << fault.expected;
        EXPECT_NE(result.output.find(fault.expected), std::string::npos)
            << "expected: " << fault.expected << "\ngot:\n" << result.output;
    }
}

TEST(LintTest, StageCellsMustBeDirectChildrenOfTheirPopup)
{
    PackCopy pack;
    fs::copy_file(kFixtures + "stagechoice_nested.json", pack.dir() + "/stagechoice.json",
                  fs::copy_options::overwrite_existing);
    const LintResult result = lint(pack.dir());
    EXPECT_EQ(result.code, 1);
    expectLines(result.output, {"stagechoice.json: widget background/stage2 must be a direct child of background "
                                "(the screen finds it there by tag)"});
    // The nested cell must cause one line and nothing more, such as a second report that the
    // widget is missing.
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
}

TEST(LintTest, AbsentArmatureFilesAndLayoutsAreMissingAssetsNotContentFaults)
{
    PackCopy pack;
    // Three kinds of file are taken away: a picture, an armature description and a layout.
    fs::remove(pack.dir() + "/liuguang0.png");
    fs::remove(pack.dir() + "/zombie81.ExportJson");
    fs::remove(pack.dir() + "/pause.json");
    const LintResult plain = lint(pack.dir());
    // The run still passes, because absent files of these kinds count as art to come; a missing
    // tile map fails even without the assets option.
    EXPECT_EQ(plain.code, 0) << plain.output;
    const LintResult withAssets = lint(pack.dir(), true);
    EXPECT_EQ(withAssets.code, 1);
    // Each line starts with the catalogue that refers to the asset, or with (game) for the shine
    // sweep and the pause panel.
    expectLines(withAssets.output, {
                                       "(game): missing asset: liuguang0.png (armature of the shine sweep)",
                                       "enemyList.plist: missing asset: zombie81.ExportJson (armature of enemy 81)",
                                       "(game): missing asset: pause.json (layout of the pause panel)",
                                   });
}

TEST(LintTest, AFolderThatIsNotThereFails)
{
    // A wrong path must fail outright; otherwise a folder with nothing to check could pass for a
    // pack without faults.
    const LintResult result = lint("/nonexistent/ravel-pack");
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.output.find("/nonexistent/ravel-pack: not a folder"), std::string::npos);
}

} // namespace
