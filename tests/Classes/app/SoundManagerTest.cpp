/*
 * Asks SoundManager for music, effects and gun shots and checks which calls reach a recording
 * audio backend. SetUp points file lookup, saved settings and audio at a fresh temporary folder,
 * so no test depends on real sounds or earlier switches. The tests then set a switch, clear the
 * record where needed, call the manager and search the recorded text. The manager is not told of a
 * change: it has to follow the saved switch at the moment of the call.
 */
#include "app/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/formats/UserDefaults.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ravel-sound-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the string must be writable and holds
        // the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        // The engine plays only sounds it can find; empty stand-ins will do
        // for the recording backend.
        for (const char* name : {"UIbackground.mp3", "stage1.mp3", "daziji.mp3", "UI-Back.mp3", "ammopickup.mp3",
                                 "ak47.mp3", "MP5.mp3"}) {
            // A test that expects another sound to play must have its file name in this list.
            std::ofstream(dir + name).put('\0');
        }
        engine::FileUtils::shared().setResourceRoot(dir);
        engine::FileUtils::shared().setSearchPaths({""});
        engine::UserDefaults::shared().setFilePath(dir + "UserDefault.plist");
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::shared().setBackend(std::move(backend));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Passing true closes the switch and so silences the sound.
    void setSwitch(const char* key, bool off) { engine::UserDefaults::shared().setBoolForKey(key, off); }
    const std::vector<std::string>& calls() const { return audio->calls(); }

    std::string dir;
    engine::NullAudioBackend* audio = nullptr;
};

// Looks for a part of a call, because one recorded line carries the file name together with
// details such as "loop".
bool mentions(const std::vector<std::string>& calls, const std::string& part)
{
    for (const std::string& call : calls) {
        if (call.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(SoundManagerTest, MusicObeysTheMusicSwitchAtEachCall)
{
    SoundManager* sound = SoundManager::sharedSoundManager();
    // The settings file is new at this point, so this also shows that music plays when nothing was
    // saved.
    sound->playUiBackSound();
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_TRUE(mentions(calls(), "UIbackground.mp3"));
    EXPECT_TRUE(mentions(calls(), "loop"));

    setSwitch("mu_close", true);
    audio->clearCalls();
    sound->playGameBackSound();
    sound->playerDaziBackSound();
    EXPECT_TRUE(calls().empty());

    setSwitch("mu_close", false);
    sound->playGameBackSound();
    EXPECT_TRUE(mentions(calls(), "stage1.mp3"));
}

TEST_F(SoundManagerTest, EffectsObeyTheSoundSwitchAndTheirIdRange)
{
    SoundManager* sound = SoundManager::sharedSoundManager();
    // 42 and -1 lie just outside the valid ids 0 to 41, whose two ends are played below.
    sound->playMyEffect(42);
    sound->playMyEffect(-1);
    EXPECT_TRUE(calls().empty());

    sound->playMyEffect(0);
    sound->playMyEffect(41);
    ASSERT_EQ(calls().size(), 2u);
    // Each call is wrapped in a list of its own, so "loop" found in one cannot be mistaken for the
    // other's.
    EXPECT_TRUE(mentions({calls()[0]}, "UI-Back.mp3"));
    EXPECT_FALSE(mentions({calls()[0]}, "loop"));
    EXPECT_TRUE(mentions({calls()[1]}, "daziji.mp3"));
    EXPECT_TRUE(mentions({calls()[1]}, "loop"));

    // Switched off after the loop began: neither new effects nor the stop.
    setSwitch("sou_close", true);
    audio->clearCalls();
    sound->playMyEffect(5);
    sound->stopMyEffect(41);
    sound->playGunSoundWithGunId(2000);
    EXPECT_TRUE(calls().empty());

    setSwitch("sou_close", false);
    // A request to stop one id reaches the backend as a stop of all effects, so other running
    // effects fall silent too.
    sound->stopMyEffect(0);
    EXPECT_TRUE(mentions(calls(), "stopAllEffects"));
}

TEST_F(SoundManagerTest, GunsMapToTheirShotEffects)
{
    // Guns without a shot effect give -1: 1004 maps to 10, while its neighbour 1005 has none.
    const std::pair<int, int> table[] = {{1000, 11}, {1004, 10}, {2002, 7}, {2008, 20}, {3001, 22},
                                         {4001, 23}, {1005, -1}, {0, -1},   {2009, -1}};
    for (const auto& [gun, effect] : table) {
        EXPECT_EQ(SoundManager::effectIdForGun(gun), effect) << gun;
    }
    SoundManager::sharedSoundManager()->playGunSoundWithGunId(2004);
    EXPECT_TRUE(mentions(calls(), "ak47.mp3"));
    audio->clearCalls();
    // With no effect for this gun the id is -1, which playMyEffect() ignores as out of range, so
    // nothing is recorded.
    SoundManager::sharedSoundManager()->playGunSoundWithGunId(1005);
    EXPECT_TRUE(calls().empty());
}
