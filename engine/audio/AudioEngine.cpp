#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <unordered_set>

namespace engine {
namespace {

// Missing sounds are content bugs, not runtime events: say so once per file
// instead of once per frame for an effect that fires every frame.
std::unordered_set<std::string>& reportedMissing()
{
    static std::unordered_set<std::string> names;
    return names;
}

std::string resolveSound(const std::string& file)
{
    std::string path = FileUtils::shared().fullPathForFilename(file);
    if (path.empty() && reportedMissing().insert(file).second) {
        logError("AudioEngine: sound '%s' not found; it will not play", file.c_str());
    }
    return path;
}

} // namespace

AudioEngine& AudioEngine::shared()
{
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : _backend(std::make_unique<NullAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

AudioBackend& AudioEngine::backend()
{
    return *_backend;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    const std::string path = resolveSound(file);
    if (!path.empty()) {
        _backend->playMusic(path, loop);
    }
}

void AudioEngine::pauseBackgroundMusic()
{
    _backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    _backend->resumeMusic();
}

void AudioEngine::stopBackgroundMusic()
{
    _backend->stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    return _backend->isMusicPlaying();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop)
{
    const std::string path = resolveSound(file);
    return path.empty() ? 0 : _backend->playEffect(path, loop);
}

void AudioEngine::stopEffect(unsigned id)
{
    _backend->stopEffect(id);
}

void AudioEngine::pauseAllEffects()
{
    _backend->pauseAllEffects();
}

void AudioEngine::resumeAllEffects()
{
    _backend->resumeAllEffects();
}

void AudioEngine::stopAllEffects()
{
    _backend->stopAllEffects();
}

} // namespace engine
