/*
 * Drives the shared AudioEngine with a backend that only records calls, and checks what reaches
 * that backend and what the engine reports about itself. Requests pass through FileUtils, which
 * finds the file under a temporary resource root, and then go on to the backend as the path that
 * was found. Missing files stop at that lookup. The last test uses the recording backend alone and
 * checks how it limits its log.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/platform/FileUtils.h"
#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

// Sets up a resource root with three sounds and a fresh recording backend for each test. FileUtils
// and the engine are shared, so both have to be put in place before a test and undone after it.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Empty files will do: the lookup needs them to exist, and the recording backend plays
        // nothing.
        resources.write("UIbackground.mp3", "");
        resources.write("stage1.mp3", "");
        resources.write("sound/shot.mp3", "");
        FileUtils::shared().setResourceRoot(resources.path());
        // Makes a plain "shot.mp3" resolve to "sound/shot.mp3".
        FileUtils::shared().setSearchPaths({"sound/"});
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the engine becomes the owner. The pointer is good only until the backend is
        // replaced in TearDown.
        recorder = backend.get();
        audio.setBackend(std::move(backend));
    }
    void TearDown() override { audio.setBackend(nullptr); }

    // Declared ahead of the directory, so it is constructed before SetUp changes FileUtils and
    // destroyed after the temporary files are gone.
    enginetest::FileUtilsState savedFiles;
    TempDir resources;
    AudioEngine& audio = AudioEngine::shared();
    NullAudioBackend* recorder = nullptr;
};

TEST_F(AudioEngineTest, TheNullBackendRecordsEveryCallInOrder)
{
    audio.playBackgroundMusic("UIbackground.mp3");
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    const unsigned first = audio.playEffect("shot.mp3");
    const unsigned looped = audio.playEffect("shot.mp3", true);
    audio.stopEffect(first);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.playBackgroundMusic("stage1.mp3", false);
    audio.stopBackgroundMusic();

    EXPECT_NE(first, looped);
    // Zero is kept for an effect that could not be started, so the numbers handed out begin at 1.
    EXPECT_NE(first, 0u);
    // The log holds the path that was found, not the name asked for, and shows that music loops by
    // default while an effect plays once.
    EXPECT_EQ(recorder->calls(), (std::vector<std::string>{
                                     "playMusic UIbackground.mp3 loop",
                                     "pauseMusic",
                                     "resumeMusic",
                                     "playEffect sound/shot.mp3 once -> 1",
                                     "playEffect sound/shot.mp3 loop -> 2",
                                     "stopEffect 1",
                                     "pauseAllEffects",
                                     "resumeAllEffects",
                                     "stopAllEffects",
                                     "playMusic stage1.mp3 once",
                                     "stopMusic",
                                 }));
}

TEST_F(AudioEngineTest, PlayingMusicWhilePausedStartsTheNewMusic)
{
    audio.playBackgroundMusic("stage1.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The pause belongs to the old track; a new one must not start out paused.
    audio.playBackgroundMusic("UIbackground.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, TheCurrentTrackAndTheEffectsStartedSinceLastAsked)
{
    EXPECT_EQ(audio.getBackgroundMusicFile(), "");
    audio.playBackgroundMusic("stage1.mp3");
    audio.pauseBackgroundMusic();
    EXPECT_EQ(audio.getBackgroundMusicFile(), "stage1.mp3") << "a paused track is still the current one";
    audio.playBackgroundMusic("no-such-track.mp3");
    EXPECT_EQ(audio.getBackgroundMusicFile(), "stage1.mp3") << "a missing file changes nothing";
    audio.stopBackgroundMusic();
    EXPECT_EQ(audio.getBackgroundMusicFile(), "");

    audio.playEffect("shot.mp3");
    audio.playEffect("no-such-effect.mp3");
    audio.playEffect("shot.mp3", true);
    // The missing effect is left out, a repeated one is listed each time it starts, and the names
    // are those the caller gave, without the "sound/" found by the lookup.
    EXPECT_EQ(audio.takeStartedEffects(), (std::vector<std::string>{"shot.mp3", "shot.mp3"}));
    EXPECT_TRUE(audio.takeStartedEffects().empty()) << "each effect is reported once";

    // Ten more than the list can hold, to show that it stops growing if no one collects it.
    for (std::size_t i = 0; i < AudioEngine::kStartedEffectsKept + 10; ++i) audio.playEffect("shot.mp3");
    EXPECT_EQ(audio.takeStartedEffects().size(), AudioEngine::kStartedEffectsKept) << "never asked: bounded";
}

TEST_F(AudioEngineTest, AMissingSoundIsLoggedOnceAndNeverReachesTheBackend)
{
    LogCapture log;
    // Ten requests for the same name, as music and as an effect, must give a single log line, so
    // the two kinds share what they remember about missing files.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(audio.playEffect("nothere.mp3"), 0u);
        audio.playBackgroundMusic("nothere.mp3");
    }
    EXPECT_EQ(log.count(), 1u);
    EXPECT_TRUE(log.contains("nothere.mp3"));
    EXPECT_TRUE(recorder->calls().empty());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

} // namespace

// A path found once may be remembered, but not across a change of search paths: the same name must
// then lead to the file in "voice/". A miss must not be final either, so late.mp3 plays as soon as
// it exists. The failed attempt uses up no number, and the next effect is 3.
TEST_F(AudioEngineTest, ASoundIsLookedUpAgainWhenTheSearchPathsChangeOrItAppears)
{
    resources.write("voice/shot.mp3", "");
    audio.playEffect("shot.mp3");
    FileUtils::shared().setSearchPaths({"voice/"});
    audio.playEffect("shot.mp3");
    LogCapture log;
    audio.playEffect("late.mp3");
    resources.write("voice/late.mp3", "");
    audio.playEffect("late.mp3");
    EXPECT_EQ(recorder->calls(), (std::vector<std::string>{
                                     "playEffect sound/shot.mp3 once -> 1",
                                     "playEffect voice/shot.mp3 once -> 2",
                                     "playEffect voice/late.mp3 once -> 3",
                                 }));
}

TEST(NullAudioBackend, TheCallLogKeepsTheLatestCallsWithinABound)
{
    NullAudioBackend backend;
    // Several times the bound plus a few, so the log is trimmed more than once and does not end
    // exactly on a trim.
    const std::size_t total = 5 * NullAudioBackend::kKeptCalls + 3;
    for (std::size_t i = 0; i < total; ++i)
        backend.stopEffect(static_cast<unsigned>(i));
    EXPECT_GE(backend.calls().size(), NullAudioBackend::kKeptCalls);
    EXPECT_LT(backend.calls().size(), 2 * NullAudioBackend::kKeptCalls);
    EXPECT_EQ(backend.calls().size() + backend.droppedCalls(), total);
    EXPECT_EQ(backend.calls().back(), "stopEffect " + std::to_string(total - 1));
    // The calls are numbered from 0, so the oldest one kept carries the number of calls dropped:
    // with 7 dropped, 0 to 6 are gone and the log starts at 7. This shows that only the oldest go,
    // with no gap.
    EXPECT_EQ(backend.calls().front(), "stopEffect " + std::to_string(backend.droppedCalls()));
}
