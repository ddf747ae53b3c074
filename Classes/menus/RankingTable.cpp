#include "menus/RankingTable.h"

#include "data/GameTool.h"
#include "data/SaveFile.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/formats/Plist.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <tuple>
#include <vector>

namespace {

std::function<std::tm()>& clockOverride()
{
    static std::function<std::tm()> clock;
    return clock;
}

std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::vector<int> intsOf(engine::Array* values)
{
    std::vector<int> out;
    for (engine::Ref* value : *values) out.push_back(static_cast<engine::Integer*>(value)->getValue());
    return out;
}

// The pool's names in key order "0", "1", …, stopping at the first gap.
std::vector<std::string> namePool()
{
    std::vector<std::string> names;
    engine::Dictionary* pool = nullptr;
    const std::string path = GameTool::writablePathFor(RankingTable::kNamePoolFile);
    if (engine::FileUtils::shared().isFileExist(path)) pool = engine::plist::readDictionary(path);
    if (!pool) {
        engine::logError("RankingTable: %s cannot be read; the ranking gets no pool names", path.c_str());
        return names;
    }
    for (int key = 0; key < RankingTable::kPoolDrawLimit; ++key) {
        const std::string index = std::to_string(key);
        if (!pool->hasKey(index)) break;
        names.push_back(pool->valueForKey(index)->getString());
    }
    return names;
}

// Five pool names in drawing order. The draw covers only the names the pool
// has: drawing from the full 51 keys of a smaller pool would give rows
// without a name. A pool of fewer than five names repeats names.
std::vector<std::string> drawNames(GameTool* tool)
{
    const std::vector<std::string> pool = namePool();
    std::vector<std::string> names;
    if (pool.empty()) {
        names.assign(RankingTable::kRowCount - 1, std::string("???"));
        return names;
    }
    const int poolSize = static_cast<int>(pool.size());
    if (poolSize < RankingTable::kRowCount - 1) {
        engine::log("RankingTable: the name pool holds only %d names; some repeat", poolSize);
        while (static_cast<int>(names.size()) < RankingTable::kRowCount - 1) {
            names.push_back(pool[static_cast<std::size_t>(tool->randomBetweenInt(poolSize, 0))]);
        }
        return names;
    }
    for (int pick : intsOf(tool->randomBetweenArray(poolSize, 0, RankingTable::kRowCount - 1))) {
        names.push_back(pool[static_cast<std::size_t>(pick)]);
    }
    return names;
}

void writeDate(const std::tm& today)
{
    engine::Dictionary* date = engine::Dictionary::create();
    date->setObject(engine::String::createWithFormat("%d", today.tm_mday), "day");
    // Month and year make "a later day" mean a later date: with the day of
    // the month alone, a table made on the 31st would never be replaced.
    date->setObject(engine::String::createWithFormat("%d", today.tm_mon + 1), "month");
    date->setObject(engine::String::createWithFormat("%d", today.tm_year + 1900), "year");
    savefile::replaceDocument(RankingTable::kDateFile, date);
}

} // namespace

std::tm RankingTable::now()
{
    if (clockOverride()) return clockOverride()();
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

void RankingTable::setClockForTesting(std::function<std::tm()> clock)
{
    clockOverride() = std::move(clock);
}

std::string RankingTable::rateText(double rate)
{
    return formatted("%0.2f %%", rate * 100.0);
}

bool RankingTable::needsNewTable(const std::tm& today)
{
    if (!savefile::madeDocument(kTableFile)) return true;
    engine::Dictionary* date = savefile::madeDocument(kDateFile);
    if (!date) return true;
    const int day = date->valueForKey("day")->intValue();
    if (!date->hasKey("month") || !date->hasKey("year")) {
        // A file with the day alone: any other day is a new day.
        return day != today.tm_mday;
    }
    const auto stored = std::make_tuple(date->valueForKey("year")->intValue(), date->valueForKey("month")->intValue(), day);
    const auto current = std::make_tuple(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
    // A clock set back keeps the table rather than replacing it every visit.
    return current > stored;
}

engine::Dictionary* RankingTable::generate(const std::string& playerName, const std::tm& today)
{
    engine::log("YEAR IS %d ", today.tm_year + 1900);
    engine::log("MONTH IS %d", today.tm_mon + 1);
    engine::log("DAY IS %d", today.tm_mday);
    engine::log("HOUR IS %d", today.tm_hour);
    engine::log("MINUTE IS %d", today.tm_min);
    engine::log("SECOND IS %d", today.tm_sec);

    GameTool* tool = GameTool::sharedGameTool();
    std::vector<int> wins{kPlayerWins};
    for (int v : intsOf(tool->randomBetweenArray(1201, 600, kRowCount - 1))) wins.push_back(v);
    std::vector<int> losses{0};
    for (int v : intsOf(tool->randomBetweenArray(1201, 500, kRowCount - 1))) losses.push_back(v);
    std::vector<std::string> names{playerName};
    for (const std::string& name : drawNames(tool)) names.push_back(name);

    engine::Dictionary* rows = engine::Dictionary::create();
    for (int i = 0; i < kRowCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const double rate = static_cast<double>(wins[at]) / (static_cast<double>(wins[at]) + losses[at]);
        engine::Dictionary* row = engine::Dictionary::create();
        row->setObject(engine::String::createWithFormat("%d", i), "rank");
        row->setObject(engine::String::create(names[at]), "username");
        row->setObject(engine::String::createWithFormat("%d", wins[at]), "vectory");
        row->setObject(engine::String::createWithFormat("%d", losses[at]), "lose");
        row->setObject(engine::String::createWithFormat("%f", static_cast<double>(static_cast<float>(rate))), "rate");
        rows->setObject(row, std::to_string(i));
    }
    // The table before its date: a kill in between leaves a table that is
    // made again, never a date that vouches for a table that is not there.
    savefile::replaceDocument(kTableFile, rows);
    writeDate(today);
    return rows;
}

RankingTable::Table RankingTable::loadOrGenerate(const std::string& playerName)
{
    const std::tm today = now();
    Table table;
    if (!needsNewTable(today)) {
        table.rows = savefile::madeDocument(kTableFile);
        if (table.rows) return table;
        engine::logError("RankingTable: %s cannot be read; making a new table", kTableFile);
    }
    table.rows = generate(playerName, today);
    table.generated = true;
    return table;
}
