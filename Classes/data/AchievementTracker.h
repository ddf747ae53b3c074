#pragma once
// The achievements whose condition is a count the game keeps: stages won,
// enemies killed over all battles, a stage won without losing a life,
// weapons owned, characters unlocked, the time-trial and survival records
// and the login days collected. Each report completes every unfinished
// achievement of that condition whose number it reaches, so the pack may
// add achievements of these conditions with numbers of its own.
#include <string>

namespace AchievementTracker {

// The pack's achievement conditions for these counts.
constexpr const char* kStages = "stage";
constexpr const char* kKills = "kill";
constexpr const char* kNoDeath = "nodeath";
constexpr const char* kGuns = "gun";
constexpr const char* kRoles = "role";
constexpr const char* kTimeTrial = "challenge";  // seconds: at most the number
constexpr const char* kSurvival = "survival";
constexpr const char* kLogins = "login";

// Completes the unfinished achievements of `condition` that `value`
// reaches: at least their number, or for the time trial at most it.
void report(const std::string& condition, int value);

// A story stage was won: the stages won so far (this one counted even
// before the result screen marks it) and whether no life was lost.
void storyStageWon(int mapId, int stageId, bool noLifeLost);
// A battle ended in any way with `kills` enemies felled: adds them to the
// total over all battles, kept in the user defaults.
void battleEnded(int kills);
// Weapons owned, characters unlocked and login days collected, as the
// saves hold them now.
void checkCollections();

} // namespace AchievementTracker
