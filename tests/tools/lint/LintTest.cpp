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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kResources = RAVEL_RESOURCES_DIR;
const std::string kFixtures = std::string(RAVEL_FIXTURES_DIR) + "/lint/";

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A copy of the shipped pack in a temporary folder, removed afterwards.
class PackCopy {
public:
    PackCopy()
    {
        std::string pattern = (fs::temp_directory_path() / "ravel-lint-XXXXXX").string();
        _dir = mkdtemp(pattern.data());
        fs::copy(kResources, _dir, fs::copy_options::recursive);
    }
    ~PackCopy()
    {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    const std::string& dir() const { return _dir; }

    // Replaces the first occurrence; false when the text is not there, so a
    // case whose edit no longer applies fails instead of passing silently.
    bool replace(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string bytes = readBytes(_dir + "/" + file);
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

struct LintResult {
    int code;
    std::string output;
};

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
            EXPECT_EQ(line.rfind("ravelhold-lint: ", 0), 0u) << line;
        }
    }
    EXPECT_EQ(withAssets.code, missing > 0 ? 1 : 0) << withAssets.output;
}

TEST(LintTest, ShippedCataloguesLoadThroughTheGameLoaderWithoutComplaint)
{
    std::string pattern = (fs::temp_directory_path() / "ravel-lint-save-XXXXXX").string();
    const std::string writable = std::string(mkdtemp(pattern.data())) + "/";
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string previousRoot = files.getResourceRoot();
    files.setResourceRoot(kResources);
    files.setWritablePath(writable);
    std::vector<std::string> errors;
    engine::LogSink previous = engine::setLogSink([&errors](const std::string& line) {
        if (line.rfind("error: ", 0) == 0) {
            errors.push_back(line);
        }
    });

    GameLoader::shareGameLoader()->loadingPlist();

    engine::setLogSink(previous);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_NE(PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(1), nullptr);
    EXPECT_NE(MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(600, 601), nullptr);
    EXPECT_TRUE(fs::exists(writable + "jiashuju.plist"));
    engine::AutoreleasePool::current().drain();
    files.setResourceRoot(previousRoot);
    files.setWritablePath("");
    fs::remove_all(writable);
}

struct TextFault {
    const char* file;
    const char* from;
    const char* to;
    const char* expected;
};

TEST(LintTest, EachCatalogueFaultIsReportedWithItsFile)
{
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
        {"gunOpen.plist", "<string>1</string>", "<integer>1</integer>",
         "gunOpen.plist: value of \"1000\" is written as <integer>; write every scalar as <string>"},
        {"mygun.plist", "<key>1</key>", "<key>01</key>",
         "mygun.plist: key \"01\" is not the decimal text of an id"},
        {"playerInfoList.plist", "<string>500</string>", "<string>100</string>",
         "playerInfoList.plist: starting coins are below the price of gun 2000 (300)"},
        {"playerList.plist", "<string>林烈</string>", "<string>林烈林烈林烈林烈林烈林烈林烈林烈林烈林烈林烈</string>",
         "playerList.plist: character 1: \"playerName\" is 66 bytes, more than its capacity of 63"},
        {"gunList.plist", "<string>300</string>", "<string>900</string>",
         "gunList.plist: gun 2004 costs no more than 2000; 2000 must be the unique cheapest main gun"},
        {"stage1_1.tmx", "name=\"target_4\"", "name=\"target_9\"",
         "stage1_1.tmx: object group \"object\" has no object \"target_4\""},
        {"challengeList.plist", "<string>601</string>", "<string>603</string>",
         "challengeList.plist: challenge 0: stage 603 is not in map 600 of stageList.plist"},
    };
    for (const TextFault& fault : faults) {
        PackCopy pack;
        ASSERT_TRUE(pack.replace(fault.file, fault.from, fault.to)) << fault.file << ": " << fault.from;
        const LintResult result = lint(pack.dir());
        EXPECT_EQ(result.code, 1) << fault.expected;
        EXPECT_NE(result.output.find(fault.expected), std::string::npos)
            << "expected: " << fault.expected << "\ngot:\n" << result.output;
    }
}

TEST(LintTest, EachBrokenStageMapIsReported)
{
    struct MapFault {
        const char* fixture;
        std::vector<std::string> expected;
    };
    const MapFault faults[] = {
        {"no_enemy_2.tmx", {"stage1_2.tmx: object group \"object\" has no object \"enemy_2\""}},
        {"floating_spawn.tmx",
         {"stage1_2.tmx: object \"protegonist\" at (320, 448) does not stand above a platform (none within 64 px "
          "below in column 10)"}},
        {"thick_visible_solid.tmx",
         {"stage1_2.tmx: layer \"collisionElement\" must be hidden (visible=\"0\")",
          "stage1_2.tmx: platform thicker than one tile row at column 3, rows 11-12",
          "stage1_2.tmx: no gap down to the bottom edge: the lowest platform row 14 has no hole"}},
    };
    for (const MapFault& fault : faults) {
        PackCopy pack;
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
    const LintResult plain = lint(pack.dir());
    EXPECT_EQ(plain.code, 1);
    EXPECT_NE(plain.output.find("stage3_2.tmx: tile map is missing (used by stage 302)"), std::string::npos)
        << plain.output;
    // A missing frame is art; it shows only when assets are asked for.
    EXPECT_EQ(plain.output.find("2003.png"), std::string::npos) << plain.output;
    const LintResult withAssets = lint(pack.dir(), true);
    EXPECT_NE(withAssets.output.find("gunpicture.plist: missing asset: frame 2003.png"), std::string::npos)
        << withAssets.output;
    EXPECT_EQ(withAssets.output.find("frame 2004.png"), std::string::npos);
}

TEST(LintTest, AFolderThatIsNotThereFails)
{
    const LintResult result = lint("/nonexistent/ravel-pack");
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.output.find("/nonexistent/ravel-pack: not a folder"), std::string::npos);
}

} // namespace
