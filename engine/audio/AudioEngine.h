#pragma once
// Background music and sound effects behind a swappable backend. The null
// backend records every call (tests, headless runs); the SDL2_mixer backend
// plays for real. File names are resource names: AudioEngine resolves them
// through FileUtils and hands backends full paths; a missing file is logged
// once and the call is dropped (an effect then returns id 0).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void playMusic(const std::string& path, bool loop) = 0;  // replaces current music
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;

    virtual unsigned playEffect(const std::string& path, bool loop) = 0;  // 0 when it cannot play
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
};

// Records each call as one line ("playMusic bg.mp3 loop", "playEffect a.mp3
// once -> 1", "stopEffect 1", "pauseAllEffects", …), naming files relative to
// the resource root. The log keeps the latest calls only (at least
// kKeptCalls of them), so a headless run of hundreds of battles stays flat.
class NullAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t kKeptCalls = 1024;

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;

    // Oldest first.
    const std::vector<std::string>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    // Calls that have left the log since it was made.
    std::size_t droppedCalls() const { return _dropped; }

private:
    void record(std::string line);

    std::vector<std::string> _calls;
    std::size_t _dropped = 0;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    unsigned _nextEffectId = 1;
};

class AudioEngine {
public:
    static AudioEngine& shared();

    // Takes ownership; the default backend is a NullAudioBackend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend();

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    // The resource name of the current music track, playing or paused;
    // empty when none was started or it was stopped.
    const std::string& getBackgroundMusicFile() const { return _musicFile; }

    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    // The resource names of the effects started since the last call, oldest
    // first (at most kStartedEffectsKept of them), and forgets them.
    static constexpr std::size_t kStartedEffectsKept = 256;
    std::vector<std::string> takeStartedEffects();

private:
    AudioEngine();
    // The path a sound name resolves to; empty when it is not found.
    std::string resolveSound(const std::string& file);

    std::unique_ptr<AudioBackend> _backend;
    // Paths of the sounds found so far, for the file lookup (roots, source
    // and search paths) they were found under: a battle plays the same few effects many
    // times a second, and each lookup on the disk costs several system calls.
    std::unordered_map<std::string, std::string> _soundPaths;
    std::uint64_t _soundPathsGeneration = 0;
    std::string _musicFile;
    std::vector<std::string> _startedEffects;
};

} // namespace engine
