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

void NullAudioBackend::record(std::string line)
{
    // Dropping the older half at twice the limit keeps each call amortised
    // O(1) and the log between kKeptCalls and twice that.
    if (_calls.size() >= 2 * kKeptCalls) {
        _calls.erase(_calls.begin(), _calls.begin() + static_cast<long>(kKeptCalls));
        _dropped += kKeptCalls;
    }
    _calls.push_back(std::move(line));
}

void NullAudioBackend::playMusic(const std::string& path, bool loop)
{
    record("playMusic " + displayName(path) + " " + loopWord(loop));
    _musicPlaying = true;
    _musicPaused = false;
}

void NullAudioBackend::pauseMusic()
{
    record("pauseMusic");
    _musicPaused = _musicPlaying;
}

void NullAudioBackend::resumeMusic()
{
    record("resumeMusic");
    _musicPaused = false;
}

void NullAudioBackend::stopMusic()
{
    record("stopMusic");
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
    record("playEffect " + displayName(path) + " " + loopWord(loop) + " -> " + std::to_string(id));
    return id;
}

void NullAudioBackend::stopEffect(unsigned id)
{
    record("stopEffect " + std::to_string(id));
}

void NullAudioBackend::pauseAllEffects()
{
    record("pauseAllEffects");
}

void NullAudioBackend::resumeAllEffects()
{
    record("resumeAllEffects");
}

void NullAudioBackend::stopAllEffects()
{
    record("stopAllEffects");
}

} // namespace engine
