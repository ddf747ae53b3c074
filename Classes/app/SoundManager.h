#pragma once
// Starts background music and sound effects, consulting the player's
// switches ("mu_close", "sou_close") in the user defaults at every call so
// a change on the settings screen applies to the very next sound.
class SoundManager {
public:
    static SoundManager* sharedSoundManager();

    static constexpr const char* kMenuMusic = "UIbackground.mp3";
    static constexpr const char* kBattleMusic = "stage1.mp3";

    // Looping background music, replacing the current one.
    void playUiBackSound();
    void playGameBackSound();
    void playerDaziBackSound();

    // Effects 0 to 41 (41 loops); other ids play nothing.
    void playMyEffect(int id);
    // Stops every effect; the argument is not used.
    void stopMyEffect(int id);
    // The shot effect of a weapon; weapons without one play nothing.
    void playGunSoundWithGunId(int gunId);

    // The effect id of a weapon's shot, -1 for none.
    static int effectIdForGun(int gunId);

private:
    SoundManager() = default;
    void playBackground(const char* file);
};
