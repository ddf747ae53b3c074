#pragma once
// The S-rank shown on both result screens: how a performance maps to one of
// the three movements of the rank armature, and the armature itself.
namespace engine {
class Armature;
class Node;
}

struct RankBand {
    int movementIndex = -1;  // -1: the armature is shown but nothing plays
    int coins = 0;
    float xOffset = 0;       // subtracted from four fifths of the visible width
};

namespace ResultRank {

// Story battle score from the statistics the player left in GameData.
int storyScore();
// 2-3 lowest band, 4-6 middle, 7 and above top; below 2 no band.
RankBand bandForStoryScore(int score);
// Challenge 0 is a time trial (lower is better); 1 and 2 count upwards.
RankBand bandForChallenge(int challengeId, int best, int result);

// Loads the rank files, creates the armature, places and plays it by the
// band and adds it to parent. Null (logged) when the armature is missing.
engine::Armature* showRank(engine::Node* parent, const RankBand& band);

} // namespace ResultRank
