/*
 * Parses armature descriptions from JSON text and checks the resulting bones, movements and
 * sampled poses against numbers worked out by hand. The main input is the example cut out of the
 * format's documentation; small inline descriptions cover held values and refused input. Sampling
 * tests reuse one pose object, which each sampling or setup call refills before it is read. The
 * refusal test swaps the process's log sink to count messages, so the old sink has to be put back
 * before the next case.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/formats/armature/ArmatureParser.h"
#include "engine/formats/armature/ArmaturePose.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace engine;

namespace {

// A file that cannot be opened gives an empty string rather than an error, so a wrong path shows
// up later as a failed parse or comparison. Binary mode keeps line endings as stored, which the
// byte-for-byte comparison with the fixture needs.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The example in the format's documentation, so the two cannot drift apart.
std::string documentedExample()
{
    const std::string doc = readFile(std::string(RAVEL_SOURCE_DIR) + "/docs/formats/armature.md");
    // The inner search finds the heading first, so JSON blocks earlier in the document are passed
    // over.
    const std::size_t start = doc.find("```json", doc.find("## Example"));
    // The body starts after the line break that ends the opening fence, which leaves the language
    // tag out.
    const std::size_t body = doc.find('\n', start) + 1;
    // The text runs up to the closing fence and keeps the line break before it, so the fixture
    // file has to end with that same line break.
    return doc.substr(body, doc.find("```", body) - body);
}

// Collects log lines while it lives. The sink holds a pointer to this object, so a copied or moved
// capture would still write to the first one.
struct LogCapture {
    std::vector<std::string> lines;
    LogSink previous;
    LogCapture() { previous = setLogSink([this](const std::string& line) { lines.push_back(line); }); }
    // Runs on an early return from a failed ASSERT too, so no later test logs into a dead object.
    ~LogCapture() { setLogSink(previous); }
};

class ArmatureParserTest : public ::testing::Test {
protected:
    // Runs after the test body's own references are gone, so objects left in the pool do not carry
    // over into the next test.
    void TearDown() override { AutoreleasePool::current().drain(); }
};

} // namespace

TEST_F(ArmatureParserTest, ReadsTheDocumentedExample)
{
    std::vector<RefPtr<ArmatureData>> armatures;
    ASSERT_TRUE(armature::parseDescription(documentedExample(), "Soldier.ExportJson", armatures));
    ASSERT_EQ(armatures.size(), 1u);
    // Borrowed from the vector, so the vector must stay alive and unchanged while this reference
    // is used.
    const ArmatureData& soldier = *armatures[0];
    EXPECT_EQ(soldier.getName(), "Soldier");
    ASSERT_EQ(soldier.getBones().size(), 3u);
    const BoneData& gun = soldier.getBones()[1];
    EXPECT_EQ(gun.name, "qiang");
    // A parent is stored as an index into the bone list, not as a name; 0 is the first bone.
    EXPECT_EQ(gun.parent, 0);
    EXPECT_EQ(gun.displays.size(), 2u);
    EXPECT_EQ(gun.displays[1].frameName, "gun_kick.png");
    EXPECT_FLOAT_EQ(gun.displays[1].offset.x, 3);
    // An index of -1 means the bone shows no display at all.
    EXPECT_EQ(soldier.getBones()[2].displayIndex, -1);
    ASSERT_EQ(soldier.getMovements().size(), 2u);
    EXPECT_EQ(soldier.getMovements()[1].name, "shoot");
    EXPECT_TRUE(soldier.getMovements()[0].loop);
    EXPECT_EQ(soldier.getMovements()[0].blendIn, 4);
    ASSERT_EQ(soldier.getMovements()[1].events.size(), 1u);
    // Event names are text even when they look like numbers.
    EXPECT_EQ(soldier.getMovements()[1].events[0].name, "100");
    // The fixture is the same text.
    EXPECT_EQ(readFile(std::string(RAVEL_FIXTURES_DIR) + "/armature/Soldier.ExportJson"), documentedExample());
}

TEST_F(ArmatureParserTest, SamplesKeyFramesWithTheirTweens)
{
    std::vector<RefPtr<ArmatureData>> armatures;
    ASSERT_TRUE(armature::parseDescription(documentedExample(), "Soldier.ExportJson", armatures));
    const ArmatureData& soldier = *armatures[0];
    const MovementData& stand = soldier.getMovements()[0];
    const MovementData& shoot = soldier.getMovements()[1];
    ArmaturePose pose;

    // Frame values are offsets added to the rest pose: a rest y of 40 plus half of 1.5 gives
    // 40.75.
    sampleMovement(soldier, stand, 10, pose);
    EXPECT_NEAR(pose[0].transform.y, 40.75f, 1e-4);  // linear halfway from +0 to +1.5 on the rest y
    // The eased progress at a quarter is 0.5 * (1 - cos(45 degrees)), about 0.146, so 1.5 shrinks
    // to about 1.28 and y is near 41.28.
    sampleMovement(soldier, stand, 25, pose);
    // sineInOut a quarter of the way from +1.5 back to 0.
    EXPECT_NEAR(pose[0].transform.y, 40 + 1.5f * (1 - 0.5f * (1 - std::cos(3.14159265f / 4))), 1e-4);

    sampleMovement(soldier, shoot, 3, pose);
    EXPECT_NEAR(pose[1].transform.rotation, 4.0f, 1e-4);
    EXPECT_EQ(pose[1].displayIndex, 1);
    EXPECT_EQ(pose[2].displayIndex, -1);  // the flash hides from frame 3
    // Frames may be fractional. A display index cannot be blended, so 1.5 still shows the display
    // that is in force before frame 3.
    sampleMovement(soldier, shoot, 1.5f, pose);
    EXPECT_EQ(pose[2].displayIndex, 0);
    EXPECT_EQ(pose[2].color, Color4B(255, 248, 228, 255));
    sampleMovement(soldier, shoot, 12, pose);  // after the last key frame: held
    EXPECT_EQ(pose[1].displayIndex, 0);
    EXPECT_NEAR(pose[1].transform.rotation, 0.0f, 1e-4);
    EXPECT_NEAR(pose[0].transform.y, 40.0f, 1e-4);  // no track: rest pose

    // Bones into armature space: fire = body + qiang + fire offsets.
    setupPose(soldier, pose);
    // The gun's origin stays at (-18, 46). After the quarter turn the muzzle lies (-2, -30) from
    // it, which gives (-20, 16).
    std::vector<AffineTransform> toArmature;
    pose[1].transform.rotation = 90;  // turning the gun swings the muzzle below it
    boneTransformsToArmature(soldier, pose, toArmature);
    EXPECT_NEAR(toArmature[2].tx, -18.0f - 2.0f, 1e-4);
    EXPECT_NEAR(toArmature[2].ty, 46.0f - 30.0f, 1e-4);
}

// Frame 9.9 is the telling sample: a linear tween would give 9.9 there, while a held key still
// gives 0. At exactly frame 10 the second key takes over.
TEST_F(ArmatureParserTest, HoldTweenKeepsTheValueUntilTheNextKeyFrame)
{
    const char* json = R"({"armatures":[{"name":"a","bones":[{"name":"b"}],"movements":[
        {"name":"m","duration":10,"bones":{"b":[{"frame":0,"x":0,"tween":"none"},{"frame":10,"x":10}]}}]}]})";
    std::vector<RefPtr<ArmatureData>> armatures;
    ASSERT_TRUE(armature::parseDescription(json, "hold.ExportJson", armatures));
    ArmaturePose pose;
    sampleMovement(*armatures[0], armatures[0]->getMovements()[0], 9.9f, pose);
    EXPECT_FLOAT_EQ(pose[0].transform.x, 0);
    sampleMovement(*armatures[0], armatures[0]->getMovements()[0], 10, pose);
    EXPECT_FLOAT_EQ(pose[0].transform.x, 10);
}

TEST_F(ArmatureParserTest, RefusesBrokenDescriptionsWithOneLine)
{
    // The bone has a single display, so index 1 is already out of range for a key frame.
    const std::string bone = R"({"name":"b","displays":["x.png"]})";
    // Wraps a movement in an otherwise valid armature, so the movement is the only thing left to
    // refuse.
    auto withMovement = [&](const std::string& movement) {
        return R"({"armatures":[{"name":"a","bones":[)" + bone + R"(],"movements":[)" + movement + "]}]}";
    };
    struct Case {
        const char* what;
        std::string json;
        const char* reason;
    };
    // Most texts are well-formed JSON that breaks one rule. The 100 nested brackets are balanced,
    // so they must be refused for depth and not for syntax.
    const Case cases[] = {
        {"not JSON", "{\"armatures\": [", "not valid JSON"},
        {"not an object", "[1, 2]", "JSON object"},
        {"no armatures", "{}", "\"armatures\""},
        {"unknown version", R"({"version":2,"armatures":[]})", "version 2"},
        {"nameless armature", R"({"armatures":[{"bones":[]}]})", "\"name\" is missing"},
        {"two armatures of one name", R"({"armatures":[{"name":"a","bones":[]},{"name":"a","bones":[]}]})",
         "used twice"},
        {"parent listed later", R"({"armatures":[{"name":"a","bones":[{"name":"c","parent":"p"},{"name":"p"}]}]})",
         "not listed before"},
        {"duplicate bone", R"({"armatures":[{"name":"a","bones":[{"name":"b"},{"name":"b"}]}]})", "used twice"},
        {"display index out of range", R"({"armatures":[{"name":"a","bones":[{"name":"b","display":0}]}]})",
         "\"display\""},
        {"wrong type", R"({"armatures":[{"name":"a","bones":[{"name":"b","x":"3"}]}]})", "must be a number"},
        {"unknown bone in a movement", withMovement(R"({"name":"m","duration":5,"bones":{"nope":[]}})"),
         "no bone named 'nope'"},
        {"key frame past the end", withMovement(R"({"name":"m","duration":5,"bones":{"b":[{"frame":6}]}})"),
         "\"frame\""},
        {"two key frames on one frame",
         withMovement(R"({"name":"m","duration":5,"bones":{"b":[{"frame":1},{"frame":1}]}})"), "two key frames"},
        {"key display out of range",
         withMovement(R"({"name":"m","duration":5,"bones":{"b":[{"frame":1,"display":1}]}})"), "\"display\""},
        {"bad colour", withMovement(R"({"name":"m","duration":5,"bones":{"b":[{"color":[255,0,300]}]}})"),
         "\"color\""},
        {"unknown easing", withMovement(R"({"name":"m","duration":5,"easing":"bouncy"})"), "easing"},
        {"event without a name", withMovement(R"({"name":"m","duration":5,"events":[{"frame":1}]})"),
         "\"name\" is missing"},
        {"negative duration", withMovement(R"({"name":"m","duration":-1})"), "\"duration\""},
        {"deep nesting", std::string(100, '[') + std::string(100, ']'), "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the count below covers one parse.
        LogCapture log;
        std::vector<RefPtr<ArmatureData>> armatures;
        EXPECT_FALSE(armature::parseDescription(c.json, "bad.ExportJson", armatures));
        // A refused description must leave nothing half-read in the output.
        EXPECT_TRUE(armatures.empty());
        // Has to stop the test on a mismatch, because the next lines index the first entry.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("bad.ExportJson"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
    }
}
