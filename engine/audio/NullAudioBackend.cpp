#include "engine/audio/AudioEngine.h"

#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Lines name files as the game does, relative to the resource root, so a
// recording does not depend on where the checkout lives.
std::string displayName(const std::string& path)
{
    const std::string& root = FileUtils::shared().getResourceRoot();
    if (path.compare(0, root.size(), root) == 0) {
        return path.substr(root.size());
    }
    return path;
}

const char* loopWord(bool loop)
{
    return loop ? "loop" : "once";
}

} // namespace

void NullAudioBackend::playMusic(const std::string& path, bool loop)
{
    _calls.push_back("playMusic " + displayName(path) + " " + loopWord(loop));
    _musicPlaying = true;
    _musicPaused = false;
}

void NullAudioBackend::pauseMusic()
{
    _calls.push_back("pauseMusic");
    _musicPaused = _musicPlaying;
}

void NullAudioBackend::resumeMusic()
{
    _calls.push_back("resumeMusic");
    _musicPaused = false;
}

void NullAudioBackend::stopMusic()
{
    _calls.push_back("stopMusic");
    _musicPlaying = false;
    _musicPaused = false;
}

bool NullAudioBackend::isMusicPlaying() const
{
    return _musicPlaying && !_musicPaused;
}

unsigned NullAudioBackend::playEffect(const std::string& path, bool loop)
{
    const unsigned id = _nextEffectId++;
    _calls.push_back("playEffect " + displayName(path) + " " + loopWord(loop) + " -> " + std::to_string(id));
    return id;
}

void NullAudioBackend::stopEffect(unsigned id)
{
    _calls.push_back("stopEffect " + std::to_string(id));
}

void NullAudioBackend::pauseAllEffects()
{
    _calls.push_back("pauseAllEffects");
}

void NullAudioBackend::resumeAllEffects()
{
    _calls.push_back("resumeAllEffects");
}

void NullAudioBackend::stopAllEffects()
{
    _calls.push_back("stopAllEffects");
}

} // namespace engine
