/*
 * Exercises the GameTool helpers: file names for maps and bullets, text splitting, random numbers,
 * date text, and reading plists through a writable copy. Most checks are plain calls with known
 * answers. The random ones sort their results first, as the order differs from run to run. The
 * writable-copy tests follow a file from the resource folder to the writable one, and then through
 * a changed or damaged copy.
 */
#include "DataTestEnvironment.h"
#include "data/GameTool.h"

#include <algorithm>

using datatest::DataTest;

namespace {

// Turns an engine array of engine::String objects into a vector that can be compared in one step.
// The cast is unchecked, so other element types must not be passed.
std::vector<std::string> texts(engine::Array* array)
{
    std::vector<std::string> out;
    for (engine::Ref* item : *array) {
        out.push_back(static_cast<engine::String*>(item)->getString());
    }
    return out;
}

// The same for engine::Integer elements. It returns a copy, so callers can sort it without
// touching the engine array.
std::vector<int> ints(engine::Array* array)
{
    std::vector<int> out;
    for (engine::Ref* item : *array) {
        out.push_back(static_cast<engine::Integer*>(item)->getValue());
    }
    return out;
}

} // namespace

TEST_F(DataTest, ToolNamesStageMapsAndBulletTextures)
{
    GameTool* tool = GameTool::sharedGameTool();
    // The hundreds give the map and the rest the stage, so 203 becomes "stage2_3". Layers 601 and
    // 602 both use "stage1_1", and ids outside the known stages, such as 105, 100, 603 and 0, give
    // an empty name.
    const std::pair<int, const char*> maps[] = {
        {101, "stage1_1"}, {104, "stage1_4"}, {203, "stage2_3"}, {504, "stage5_4"}, {601, "stage1_1"},
        {602, "stage1_1"}, {105, ""},         {100, ""},         {603, ""},         {0, ""},
    };
    for (const auto& [layer, expected] : maps) {
        EXPECT_EQ(tool->getMapUrlWithMapLayerId(layer), expected) << layer;
    }
    // With type 2 in both cases, 3001 gets the rocket picture and 2000 the plain one, so the
    // weapon id decides here and not the type.
    EXPECT_EQ(tool->getBulletUrlWithGunType(3001, 2), "huojiandan.png");
    EXPECT_EQ(tool->getBulletUrlWithGunType(3000, 1), "huojiandan.png");
    EXPECT_EQ(tool->getBulletUrlWithGunType(2000, 2), "bullet.png");
    // The value 30000 gives no direction at all, while for 5 the flag chooses the sign.
    EXPECT_EQ(tool->getUserDirection(30000, true), 0);
    EXPECT_EQ(tool->getUserDirection(5, true), 1);
    EXPECT_EQ(tool->getUserDirection(5, false), -1);
}

TEST_F(DataTest, SplittingDropsEmptyPieces)
{
    using List = std::vector<std::string>;
    const std::pair<const char*, List> cases[] = {
        {"a||b|", {"a", "b"}}, {"|x", {"x"}}, {"x|", {"x"}}, {"", {}}, {"|||", {}}, {"张三|李四", {"张三", "李四"}},
    };
    for (const auto& [text, expected] : cases) {
        // The two splitters return different containers and take the separator as a char or as a
        // string, but must agree on each text, including the empty one and one made of separators
        // alone.
        EXPECT_EQ(texts(GameTool::StringSplit(text, '|')), expected) << text;
        EXPECT_EQ(GameTool::splitStr(text, "|"), expected) << text;
    }
    EXPECT_TRUE(texts(GameTool::StringSplit(nullptr, '|')).empty());
}

TEST_F(DataTest, RandomValuesStayInRangeAndDistinct)
{
    GameTool* tool = GameTool::sharedGameTool();
    for (int i = 0; i < 200; ++i) {
        // The upper bound comes first and is excluded, so (7, 3) can return 3, 4, 5 or 6.
        const int v = tool->randomBetweenInt(7, 3);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
    }
    // The arguments are upper bound, lower bound and count. Four distinct values out of 0 to 3
    // must be the full range, so sorting makes the result predictable.
    std::vector<int> perm = ints(tool->randomBetweenArray(4, 0, 4));
    std::sort(perm.begin(), perm.end());
    EXPECT_EQ(perm, (std::vector<int>{0, 1, 2, 3}));
    // Asking for 0 values still returns one.
    EXPECT_EQ(ints(tool->randomBetweenArray(6, 1, 0)).size(), 1u);
    std::vector<int> three = ints(tool->randomBetweenArray(7, 1, 3));
    ASSERT_EQ(three.size(), 3u);
    std::sort(three.begin(), three.end());
    // std::unique finds equal neighbours only, so the values have to be sorted first for this to
    // prove them distinct.
    EXPECT_EQ(std::unique(three.begin(), three.end()), three.end());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(DataTest, RandomArrayAskedForTooManyValuesReturnsTheWholeRangeShuffled)
{
    GameTool* tool = GameTool::sharedGameTool();
    // Six values are wanted but 0 to 3 holds four, so the result is cut to those four and the
    // shortfall is logged.
    std::vector<int> all = ints(tool->randomBetweenArray(4, 0, 6));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(logged("more distinct values"));

    // Cleared so that the final count covers just the next two calls, which are an empty range and
    // a reversed one. The reversed range falls back to its lower bound, 5.
    logLines.clear();
    EXPECT_TRUE(ints(tool->randomBetweenArray(3, 3, 2)).empty());
    EXPECT_EQ(tool->randomBetweenInt(2, 5), 5);
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(DataTest, DateTextIsZeroPadded)
{
    std::tm date{};
    // In std::tm years count from 1900 and months from 0, so month 2 prints as "03".
    date.tm_year = 2014 - 1900;
    date.tm_mon = 2;
    date.tm_mday = 9;
    EXPECT_EQ(GameTool::formatDate(date), "2014-03-09");
    const std::string today = GameTool::sharedGameTool()->get_data_now();
    // The current date cannot be predicted, so only its shape is checked: 4 + 1 + 2 + 1 + 2 = 10
    // characters.
    EXPECT_EQ(today.size(), 10u);
    EXPECT_EQ(today[4], '-');
}

TEST_F(DataTest, WritableDataIsCopiedOnceThenReadFromTheCopy)
{
    GameTool* tool = GameTool::sharedGameTool();
    const std::string resourceBytes = datatest::readBytes(resourceDir + "gunOpen.plist");
    // The copy must not exist yet, or the test would not show that the first call makes it.
    ASSERT_FALSE(std::filesystem::exists(writable("gunOpen.plist")));

    engine::Dictionary* first = tool->getWritableData("gunOpen.plist");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->valueForKey("1000")->getString(), "1");
    EXPECT_EQ(datatest::readBytes(writable("gunOpen.plist")), resourceBytes);

    // The value is changed in memory and then written to the copy. Reading "0" back below proves
    // that the second call uses the copy, since the resource file still holds "1".
    first->setObject(engine::String::create("0"), "1000");
    ASSERT_TRUE(engine::plist::write(first, writable("gunOpen.plist")));
    engine::Dictionary* second = tool->getWritableData("gunOpen.plist");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->valueForKey("1000")->getString(), "0");
    EXPECT_EQ(datatest::readBytes(resourceDir + "gunOpen.plist"), resourceBytes);

    // With neither a copy nor a resource the result is nullptr, so callers must check it, and the
    // log names the file.
    EXPECT_EQ(tool->getWritableData("noSuchFile.plist"), nullptr);
    EXPECT_TRUE(logged("noSuchFile.plist"));
}

TEST_F(DataTest, DamagedSaveFileIsKeptAsideAndTheResourceCopyUsed)
{
    // The text stops in the middle of a tag, as a write that was cut off would leave it.
    const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>1000</key><str";
    datatest::writeBytes(writable("gunOpen.plist"), damaged);

    engine::Dictionary* data = GameTool::sharedGameTool()->getWritableData("gunOpen.plist");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->valueForKey("2000")->getString(), "1");
    // The damaged bytes are moved aside unchanged before the resource copy takes the file's place,
    // so nothing the player had is lost.
    EXPECT_EQ(datatest::readBytes(writable("gunOpen.plist.bad")), damaged);
    EXPECT_EQ(datatest::readBytes(writable("gunOpen.plist")), datatest::readBytes(resourceDir + "gunOpen.plist"));
    EXPECT_TRUE(logged("gunOpen.plist.bad"));

    // A second damage keeps the first kept copy too.
    datatest::writeBytes(writable("gunOpen.plist"), "garbage");
    ASSERT_NE(GameTool::sharedGameTool()->getWritableData("gunOpen.plist"), nullptr);
    EXPECT_EQ(datatest::readBytes(writable("gunOpen.plist.bad")), damaged);
    EXPECT_EQ(datatest::readBytes(writable("gunOpen.plist.bad2")), "garbage");
}

// The rectangle is found by section and then by picture name. Its x is an integer element and its
// y a string, and both are read as numbers.
TEST_F(DataTest, PositionInImageReadsANestedRectangle)
{
    datatest::writeBytes(resourceDir + "position.plist",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>bullet</key>"
                         "<dict><key>mp5.png</key><dict><key>x</key><integer>12</integer><key>y</key>"
                         "<string>-3</string><key>width</key><integer>40</integer><key>height</key>"
                         "<integer>9</integer></dict></dict></dict></plist>");
    const engine::Rect r = GameTool::sharedGameTool()->getPositionInImage("position.plist", "bullet", "mp5.png");
    EXPECT_FLOAT_EQ(r.origin.x, 12);
    EXPECT_FLOAT_EQ(r.origin.y, -3);
    EXPECT_FLOAT_EQ(r.size.width, 40);
    EXPECT_FLOAT_EQ(r.size.height, 9);
    // An unknown picture gives a rectangle of zero size, and the log names it as section/picture.
    const engine::Rect none = GameTool::sharedGameTool()->getPositionInImage("position.plist", "bullet", "x.png");
    EXPECT_FLOAT_EQ(none.size.width, 0);
    EXPECT_TRUE(logged("bullet/x.png"));
}
