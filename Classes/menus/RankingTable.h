#pragma once
// The network-mode ranking, made on the device: six rows, the player's own
// (800 wins, no losses) and five names drawn from the local name pool with
// random win and loss counts. A table is kept in the writable directory and
// replaced at most once a calendar day.
#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"

#include <ctime>
#include <functional>
#include <string>

class RankingTable {
public:
    static constexpr const char* kTableFile = "zhenjia.plist";
    static constexpr const char* kDateFile = "time.plist";
    static constexpr const char* kNamePoolFile = "jiashuju.plist";
    static constexpr int kRowCount = 6;
    static constexpr int kPlayerWins = 800;
    // Pool names are drawn from the keys "0" up to this (exclusive).
    static constexpr int kPoolDrawLimit = 51;

    struct Table {
        // Keys "0" … "5" → "rank", "username", "vectory", "lose", "rate".
        engine::RefPtr<engine::Dictionary> rows;
        bool generated = false;
    };

    // The stored table, or a new one (written to both files) when there is
    // none yet, it cannot be read, or it was made on an earlier date.
    static Table loadOrGenerate(const std::string& playerName);
    // Whether the stored table is due to be replaced on `today`.
    static bool needsNewTable(const std::tm& today);
    // Makes, stores and returns a new table dated `today`.
    static engine::Dictionary* generate(const std::string& playerName, const std::tm& today);

    // How a row's win rate is shown: wins / (wins + losses) as a percentage.
    static std::string rateText(double rate);

    // The local date and time; tests replace the clock (an empty function
    // puts the real one back).
    static std::tm now();
    static void setClockForTesting(std::function<std::tm()> clock);

private:
    RankingTable() = delete;
};
