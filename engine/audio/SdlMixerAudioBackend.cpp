/*
 * Plays music and effects through SDL_mixer once the constructor has opened the device; until then
 * _open is false and playback calls return early. One music track is held at a time and freed when
 * replaced, while effect chunks stay in _chunks until destruction. Files that fail go into
 * _badFiles, shared by music and effects, and are not loaded again. Callers address effects by id,
 * which _channelEffectIds ties to a mixer channel.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {

SdlMixerAudioBackend::SdlMixerAudioBackend() : _channelEffectIds(kChannels, 0)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError("audio: no audio device (%s); sound is off", SDL_GetError());
        return;
    }
    // Not fatal: other formats can still play, so setup goes on.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        logError("audio: MP3 decoding is not available (%s); MP3 sounds will not play", Mix_GetError());
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logError("audio: cannot open the audio device (%s); sound is off", Mix_GetError());
        // Undoes the earlier steps here, because the destructor does nothing while _open is false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    _open = true;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend()
{
    if (!_open) {
        return;
    }
    // The mixer reads a sound while it plays, so everything is halted before it is freed, and
    // freed before the device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) {
        Mix_FreeMusic(_music);
    }
    for (auto& entry : _chunks) {
        Mix_FreeChunk(entry.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::reportBadFile(const std::string& path, const char* what)
{
    // insert succeeds only the first time, so each file is logged once; its entry also makes later
    // loads skip it.
    if (_badFiles.insert(path).second) {
        logError("audio: cannot %s '%s': %s", what, path.c_str(), Mix_GetError());
    }
}

void SdlMixerAudioBackend::playMusic(const std::string& path, bool loop)
{
    if (!_open || _badFiles.count(path)) {
        return;
    }
    // Loaded before the current track is halted, so a file that cannot be decoded leaves the old
    // music playing.
    Mix_Music* next = Mix_LoadMUS(path.c_str());
    if (!next) {
        reportBadFile(path, "decode music");
        return;
    }
    // Halting also clears a pause, so new music starts even while paused.
    Mix_HaltMusic();
    if (_music) {
        Mix_FreeMusic(_music);
    }
    _music = next;
    if (Mix_PlayMusic(_music, loop ? -1 : 0) != 0) {
        reportBadFile(path, "play music");
    }
}

void SdlMixerAudioBackend::pauseMusic()
{
    if (_open) {
        Mix_PauseMusic();
    }
}

void SdlMixerAudioBackend::resumeMusic()
{
    if (_open) {
        Mix_ResumeMusic();
    }
}

void SdlMixerAudioBackend::stopMusic()
{
    if (_open) {
        Mix_HaltMusic();
    }
}

bool SdlMixerAudioBackend::isMusicPlaying() const
{
    // Mix_PlayingMusic also counts paused music, hence the second test.
    return _open && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path)
{
    const auto it = _chunks.find(path);
    if (it != _chunks.end()) {
        return it->second;
    }
    if (_badFiles.count(path)) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        reportBadFile(path, "decode sound");
        return nullptr;
    }
    _chunks.emplace(path, chunk);
    return chunk;
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& path, bool loop)
{
    if (!_open) {
        return 0;
    }
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) {
        return 0;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        return 0;  // every channel busy: this one is simply not heard
    }
    const unsigned id = _nextEffectId++;
    // 0 means "not played" and marks unused channel entries, so the counter skips it when it
    // wraps.
    if (_nextEffectId == 0) {
        _nextEffectId = 1;
    }
    // Replaces the id of the channel's previous effect: if 5 ended on channel 3 and 9 starts
    // there, stopEffect(5) finds no match and leaves 9 playing.
    _channelEffectIds[static_cast<std::size_t>(channel)] = id;
    return id;
}

void SdlMixerAudioBackend::stopEffect(unsigned id)
{
    if (!_open || id == 0) {
        return;
    }
    for (int channel = 0; channel < kChannels; ++channel) {
        if (_channelEffectIds[static_cast<std::size_t>(channel)] == id) {
            _channelEffectIds[static_cast<std::size_t>(channel)] = 0;
            // An id stays in the table after its effect ends by itself, so the channel may already
            // be idle.
            if (Mix_Playing(channel)) {
                Mix_HaltChannel(channel);
            }
            return;
        }
    }
}

void SdlMixerAudioBackend::pauseAllEffects()
{
    if (_open) {
        Mix_Pause(-1);
    }
}

void SdlMixerAudioBackend::resumeAllEffects()
{
    if (_open) {
        Mix_Resume(-1);
    }
}

void SdlMixerAudioBackend::stopAllEffects()
{
    if (_open) {
        Mix_HaltChannel(-1);
    }
}

} // namespace engine
