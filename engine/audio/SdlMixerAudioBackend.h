#pragma once
// Real playback through SDL2_mixer (WAV, OGG, MP3). Effects are decoded once
// per file and kept, so an effect restarted every frame costs one channel
// start. If the audio device cannot be opened the backend says so once and
// then does nothing, like the null backend.
#include "engine/audio/AudioEngine.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    // Whether the device opened; when false every call is a no-op.
    bool isOpen() const { return _open; }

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

    std::size_t cachedEffectCount() const { return _chunks.size(); }

private:
    Mix_Chunk* chunkFor(const std::string& path);
    void reportBadFile(const std::string& path, const char* what);

    bool _open = false;
    Mix_Music* _music = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::unordered_set<std::string> _badFiles;
    std::vector<unsigned> _channelEffectIds;
    unsigned _nextEffectId = 1;
};

} // namespace engine
