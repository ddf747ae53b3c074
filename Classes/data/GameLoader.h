#pragma once
// Reads every catalogue and save file, builds the records and hands them to
// the catalogue managers. Runs whenever the welcome screen is built; each
// run replaces every record under its key.
#include "engine/base/Dictionary.h"

class GameLoader {
public:
    static GameLoader* shareGameLoader();

    // Loads profiles, characters, skills, weapons, maps and stages,
    // achievements, enemies, challenges, buffs, login rewards and dialogue,
    // then makes the ranking names file once. A file that cannot be read is
    // logged and its step skipped.
    void loadingPlist();

    // A new empty dictionary; the caller owns one reference and releases it.
    engine::Dictionary* getNewDictionary();

private:
    GameLoader() = default;

    void loadProfiles();
    void loadCharacters();
    void loadSkills();
    void loadWeapons();
    void loadMapsAndStages();
    void loadAchievements();
    void loadEnemies();
    void loadChallenges();
    void loadBuffs();
    void loadLoginRewards();
    void loadDialogue();
    void makeRankingNamesOnce();
};
