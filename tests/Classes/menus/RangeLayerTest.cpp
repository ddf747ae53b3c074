/*
 * Checks the ranking screen and the table behind it: the player's row first, then five rows with
 * names from a pool, kept in zhenjia.plist with the date in time.plist.
 * RankingTable::loadOrGenerate draws a new table when the stored one is absent or unreadable or
 * when the date has moved on, and otherwise hands back the old one. The cases steer it through a
 * test clock and by changing files in the writable directory. After such a change
 * savefile::forgetForTesting has to be called, or the state held in memory would answer instead of
 * the file.
 */
#include "MenusMoreTestEnvironment.h"

#include "engine/ui/ScrollView.h"
#include "menus/ModuleChooseLayer.h"
#include "menus/RangeLayer.h"
#include "menus/RankingTable.h"
#include "data/SaveFile.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using menusmoretest::MenusMoreTest;

// Takes the date as people write it and converts to the offsets of std::tm, where years count from
// 1900 and months from 0: date(2024, 3, 12) holds tm_year 124 and tm_mon 2. The weekday and day of
// the year stay 0, as nothing normalises the value.
std::tm date(int year, int month, int day)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 9;
    return t;
}

class RangeLayerTest : public MenusMoreTest {
protected:
    // The base fixture has to run first. The name set here is the one expected in row 0, and the
    // fixed date keeps the expected day 12 independent of the day the tests run.
    void SetUp() override
    {
        MenusMoreTest::SetUp();
        UserDataManager::sharedUserManager()->getUserDataWithId(1)->setUserName("孤狼");
        setToday(date(2024, 3, 12));
    }
    void TearDown() override
    {
        // The clock is static, so without this reset the fixed date would carry over into later
        // tests.
        RankingTable::setClockForTesting({});
        MenusMoreTest::TearDown();
    }

    void setToday(const std::tm& today)
    {
        // Captures the date by value, because the clock is called long after the argument has
        // gone.
        RankingTable::setClockForTesting([today] { return today; });
    }

    // Replaces the fixture's name pool, with the names under the keys 0, 1, 2 and so on. A failed
    // ASSERT in here ends only this helper, not the test that called it.
    void writePool(const std::vector<std::string>& names)
    {
        engine::Dictionary* pool = engine::Dictionary::create();
        for (std::size_t i = 0; i < names.size(); ++i) pool->setObject(engine::String::create(names[i]), std::to_string(i));
        ASSERT_TRUE(engine::plist::write(pool, writable("jiashuju.plist")));
    }

    struct ShownRow {
        float y;
        std::string ranking, name, victory, failure, odds;
    };
    // The rows on screen, top down.
    std::vector<ShownRow> shownRows() const
    {
        // Collects copies of the texts, so a result stays usable after another scene has replaced
        // the screen.
        std::vector<ShownRow> out;
        auto* list = dynamic_cast<engine::ui::ScrollView*>(widget("ScrollView"));
        for (engine::Node* node : list->getInnerContainer()->getChildren()) {
            auto* row = static_cast<engine::ui::Widget*>(node);
            auto text = [row](const char* name) { return row->getChildByName(name)->getStringValue(); };
            out.push_back({node->getPosition().y, text("ranking"), text("name"), text("victory"), text("failure"),
                           text("odds")});
        }
        // The order of the children is not relied on. Since y grows upwards, the highest y is the
        // top row.
        std::sort(out.begin(), out.end(), [](const ShownRow& a, const ShownRow& b) { return a.y > b.y; });
        return out;
    }
};

TEST_F(RangeLayerTest, FirstVisitWritesTheTableAndTheDateAndShowsThePlayerOnTop)
{
    // Seven names, so that five different ones can be drawn; the pool of four is tried further
    // down.
    writePool({"夜枭", "铁拳", "疾风", "雷霆", "寒冰", "烈焰", "幽灵"});
    show(RangeLayer::scene());

    std::map<std::string, std::string> stored = datatest::flatten(writable("zhenjia.plist"));
    // The player's row is fixed rather than drawn: 800 wins and no losses give 800 / 800, stored
    // with six decimals. Ranks are stored from 0 and shown from 1. The key vectory is spelled as
    // in the file and must stay so.
    EXPECT_EQ(stored["0/username"], "孤狼");
    EXPECT_EQ(stored["0/vectory"], "800");
    EXPECT_EQ(stored["0/lose"], "0");
    EXPECT_EQ(stored["0/rate"], "1.000000");
    EXPECT_EQ(stored["0/rank"], "0");
    std::map<std::string, std::string> when = datatest::flatten(writable("time.plist"));
    EXPECT_EQ(when["day"], "12");
    EXPECT_TRUE(logged("DAY IS 12"));

    std::set<std::string> names;
    for (int i = 1; i < 6; ++i) {
        const std::string row = std::to_string(i) + "/";
        const int wins = std::stoi(stored[row + "vectory"]);
        const int losses = std::stoi(stored[row + "lose"]);
        EXPECT_GE(wins, 600);
        EXPECT_LE(wins, 1200);
        EXPECT_GE(losses, 500);
        EXPECT_LE(losses, 1200);
        // The rate is stored as text, hence the tolerance: 600 wins and 1200 losses make 0.333333.
        EXPECT_NEAR(std::stod(stored[row + "rate"]), static_cast<double>(wins) / (wins + losses), 1e-6);
        EXPECT_EQ(stored[row + "rank"], std::to_string(i)) << "rows are not sorted";
        names.insert(stored[row + "username"]);
    }
    // A repeated name would shrink the set. A missing key reads as an empty string, so the second
    // check catches a row written without a name.
    EXPECT_EQ(names.size(), 5u) << "five different pool names";
    EXPECT_EQ(names.count(""), 0u);

    std::vector<ShownRow> rows = shownRows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].ranking, "1");
    EXPECT_EQ(rows[0].name, "孤狼");
    EXPECT_EQ(rows[0].victory, "800");
    EXPECT_EQ(rows[0].failure, "0");
    EXPECT_EQ(rows[0].odds, "100.00 %");
    EXPECT_EQ(rows[5].ranking, "6");
    EXPECT_EQ(rows[5].name, stored["5/username"]);
    const float listHeight = widget("ScrollView")->getContentSize().height;
    // The distance between two rows is the row height plus a gap of 10, so pitch - 10 is the
    // height. A row's y is its lower edge: with a pitch of 60 the first row would sit 50 below the
    // top of the list.
    const float pitch = rows[0].y - rows[1].y;
    EXPECT_GT(pitch, 10);
    EXPECT_FLOAT_EQ(rows[0].y + (pitch - 10), listHeight) << "the first row touches the top";
    EXPECT_FLOAT_EQ(rows[0].y - rows[5].y, 5 * pitch);
}

TEST_F(RangeLayerTest, TheTableIsRemadeOnlyOnALaterDate)
{
    struct Case {
        const char* what;
        std::tm first, second;
        bool remade;
    };
    // The pairs tell a full date comparison from one by day alone: from the 31st to the 1st the
    // day gets smaller, and a year later it is the same, yet both must remake the table. Going
    // back in time must not.
    const Case cases[] = {
        {"same day", date(2024, 3, 12), date(2024, 3, 12), false},
        {"later day of the month", date(2024, 3, 12), date(2024, 3, 13), true},
        {"the 1st after the 31st", date(2024, 3, 31), date(2024, 4, 1), true},
        {"same day of the next year", date(2024, 5, 10), date(2025, 5, 10), true},
        {"clock set back", date(2024, 4, 1), date(2024, 3, 31), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the table is removed; time.plist keeps the date of the case before. The last case
        // thus starts on 1 April 2024 with 10 May 2025 on file, and the missing table alone has to
        // force a new one, stamped with the new date.
        std::filesystem::remove(writable("zhenjia.plist"));
        savefile::forgetForTesting();  // a new run finds no table
        setToday(c.first);
        ASSERT_TRUE(RankingTable::loadOrGenerate("孤狼").generated);
        const std::string before = datatest::readBytes(writable("zhenjia.plist"));
        setToday(c.second);
        const RankingTable::Table table = RankingTable::loadOrGenerate("孤狼");
        EXPECT_EQ(table.generated, c.remade);
        if (!c.remade) {
            // Comparing bytes also catches a table that was redrawn while the flag says it was
            // kept.
            EXPECT_EQ(datatest::readBytes(writable("zhenjia.plist")), before);
        }
        ASSERT_TRUE(table.rows);
        EXPECT_EQ(table.rows->count(), 6u);
    }
}

TEST_F(RangeLayerTest, ASecondVisitTheSameDayShowsTheStoredRows)
{
    show(RangeLayer::scene());
    const std::vector<ShownRow> first = shownRows();
    show(RangeLayer::scene());
    const std::vector<ShownRow> second = shownRows();
    ASSERT_EQ(second.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(second[i].name, first[i].name);
        EXPECT_EQ(second[i].victory, first[i].victory);
        EXPECT_EQ(second[i].failure, first[i].failure);
        // The text must come out the same whether the rate was just computed or taken from the
        // stored row.
        EXPECT_EQ(second[i].odds, first[i].odds) << "the same wording on both visits";
    }
    EXPECT_EQ(second[0].odds, "100.00 %");
}

TEST_F(RangeLayerTest, DamagedOrOldStyleFilesAndASmallNamePool)
{
    // The fixture's pool has four names: rows reuse them rather than show
    // names from keys the pool does not have.
    const std::set<std::string> pool = {"张三", "Li Si", "王五", "Ana"};
    engine::Dictionary* rows = RankingTable::loadOrGenerate("孤狼").rows.get();
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(pool.count(rows->dictionaryForKey(std::to_string(i))->valueForKey("username")->getString()), 1u) << i;
    }

    // Each file below is what a new run finds on disk.
    datatest::writeBytes(writable("zhenjia.plist"), "<plist><dict><key>0");
    savefile::forgetForTesting();
    EXPECT_TRUE(RankingTable::loadOrGenerate("孤狼").generated) << "an unreadable table is replaced";

    // A date file holding the day alone.
    engine::Dictionary* dayOnly = engine::Dictionary::create();
    dayOnly->setObject(engine::String::create("12"), "day");
    ASSERT_TRUE(engine::plist::write(dayOnly, writable("time.plist")));
    savefile::forgetForTesting();
    // With no month or year on file the day decides alone: 12 against 12 March counts as the same
    // date.
    EXPECT_FALSE(RankingTable::loadOrGenerate("孤狼").generated);
    // The 2nd is a smaller day than the stored 12 and still counts as another date, so here any
    // difference is enough. The file is written again in case the previous call has replaced it
    // with a full date.
    setToday(date(2024, 4, 2));
    ASSERT_TRUE(engine::plist::write(dayOnly, writable("time.plist")));
    savefile::forgetForTesting();
    EXPECT_TRUE(RankingTable::loadOrGenerate("孤狼").generated) << "another day";
}

TEST_F(RangeLayerTest, ATableThatCannotBeWrittenIsHeldToldAndWrittenWithTheNextSave)
{
    std::vector<std::string> failed;
    savefile::setFailureListener([&failed](const std::string& file) { failed.push_back(file); });
    // Stays in force over both visits until the call with 0 below, so the second visit cannot get
    // its rows from disk.
    engine::FileUtils::failNthWriteForTesting(1, true);
    show(RangeLayer::scene());
    ASSERT_FALSE(failed.empty()) << "the player is told";
    EXPECT_EQ(failed.front(), "zhenjia.plist");
    EXPECT_FALSE(std::filesystem::exists(writable("zhenjia.plist")));
    EXPECT_FALSE(std::filesystem::exists(writable("time.plist")));
    const std::vector<ShownRow> first = shownRows();

    // The run keeps the table it showed rather than drawing a new one.
    show(RangeLayer::scene());
    const std::vector<ShownRow> second = shownRows();
    ASSERT_EQ(second.size(), first.size());
    // The rivals' wins are drawn between 600 and 1200, so a fresh draw would almost surely differ
    // somewhere.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i].victory, first[i].victory) << i;

    engine::FileUtils::failNthWriteForTesting(0);
    EXPECT_TRUE(savefile::writePending());
    // The file must hold the very rows that were on screen, which shows that the held table was
    // written and not a new one.
    std::map<std::string, std::string> stored = datatest::flatten(writable("zhenjia.plist"));
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(stored[std::to_string(i) + "/username"], first[i].name) << i;
        EXPECT_EQ(stored[std::to_string(i) + "/vectory"], first[i].victory) << i;
    }
    EXPECT_EQ(datatest::flatten(writable("time.plist"))["day"], "12");
}

TEST_F(RangeLayerTest, HomeOpensTheHub)
{
    show(RangeLayer::scene());
    tap(widget("HomeButton"));
    EXPECT_EQ(nextScreenKind(), "ModuleChooseLayer");
}

} // namespace
