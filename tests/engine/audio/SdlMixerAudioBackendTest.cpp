/*
 * Drives the SDL_mixer audio backend with small sound files and checks effect ids, music state and
 * what reaches the log on failure. The fixture selects SDL's dummy driver through the environment
 * before its first test and writes one playable and one broken WAV into a temporary directory. The
 * last test stands outside the fixture because it needs a driver that cannot open, and it puts the
 * environment back afterwards.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

// A short mono 16-bit PCM WAV file of silence.
std::string silentWav(int samples)
{
    // WAV numbers are little-endian, so the low byte comes first on any host: le32(22050), which
    // is 0x5622, gives the bytes 22 56 00 00.
    auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Two bytes per sample: 22050 samples make 44100 data bytes. The RIFF size is then 44136, as
    // it leaves out its own first eight bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    return "RIFF" + le32(36 + dataBytes) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(22050) +
           le32(44100) + le16(2) + le16(16) + "data" + le32(dataBytes) + std::string(dataBytes, '\0');
}

// The dummy driver opens a device that plays nowhere, so this runs on any machine.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override
    {
        // One second of sound at 22050 Hz, long enough to keep channels busy while a test starts
        // more effects.
        files.write("shot.wav", silentWav(22050));
        files.write("bad.wav", "RIFF not really");
    }
    TempDir files;
};

TEST_F(SdlMixerAudioBackendTest, EffectsAreDecodedOnceAndGetDistinctIds)
{
    SdlMixerAudioBackend audio;
    ASSERT_TRUE(audio.isOpen());
    const unsigned a = audio.playEffect(files.file("shot.wav"), false);
    const unsigned b = audio.playEffect(files.file("shot.wav"), true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio.cachedEffectCount(), 1u);
    audio.stopEffect(b);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.stopEffect(a);  // already stopped: nothing happens
}

TEST_F(SdlMixerAudioBackendTest, ManyOverlappingStartsNeverFailHard)
{
    SdlMixerAudioBackend audio;
    ASSERT_TRUE(audio.isOpen());
    int started = 0;
    for (int frame = 0; frame < 100; ++frame) {
        started += audio.playEffect(files.file("shot.wav"), false) != 0;
    }
    // Once every channel is busy a start is dropped, not queued or crashed.
    EXPECT_EQ(started, SdlMixerAudioBackend::kChannels);
}

TEST_F(SdlMixerAudioBackendTest, UndecodableFilesAreLoggedOnceAndIgnored)
{
    SdlMixerAudioBackend audio;
    ASSERT_TRUE(audio.isOpen());
    // Capturing starts after the device has opened, so the count below covers just the six failed
    // plays.
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.playEffect(files.file("bad.wav"), false), 0u);
        audio.playMusic(files.file("bad.wav"), true);
    }
    EXPECT_EQ(log.count(), 1u);
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SdlMixerAudioBackendTest, MusicPlaysPausesAndRestartsWhilePaused)
{
    SdlMixerAudioBackend audio;
    ASSERT_TRUE(audio.isOpen());
    audio.playMusic(files.file("shot.wav"), true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic(files.file("shot.wav"), true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST(SdlMixerAudioBackendNoDevice, BehavesAsSilenceAfterOneLine)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied before the variable is overwritten, because setenv may invalidate the pointer that
    // getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // Declared before the backend so that it also catches the line logged during construction.
        LogCapture log;
        SdlMixerAudioBackend audio;
        EXPECT_FALSE(audio.isOpen());
        EXPECT_EQ(audio.playEffect("/nowhere.wav", false), 0u);
        audio.playMusic("/nowhere.mp3", true);
        audio.pauseAllEffects();
        EXPECT_FALSE(audio.isMusicPlaying());
        EXPECT_EQ(log.count(), 1u);
    }
    if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else ::unsetenv("SDL_AUDIODRIVER");
}

} // namespace
