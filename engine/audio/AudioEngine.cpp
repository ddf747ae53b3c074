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

// Enough for every sound of the content pack; a cache past it starts over.
constexpr std::size_t kSoundPathsKept = 512;

} // namespace

std::string AudioEngine::resolveSound(const std::string& file)
{
    FileUtils& files = FileUtils::shared();
    if (files.lookupGeneration() != _soundPathsGeneration) {
        _soundPaths.clear();
        _soundPathsGeneration = files.lookupGeneration();
    }
    const auto known = _soundPaths.find(file);
    if (known != _soundPaths.end()) return known->second;
    std::string path = files.fullPathForFilename(file);
    if (path.empty()) {
        // Not kept: a sound added later is found then.
        if (reportedMissing().insert(file).second) {
            logError("AudioEngine: sound '%s' not found; it will not play", file.c_str());
        }
        return path;
    }
    if (_soundPaths.size() >= kSoundPathsKept) _soundPaths.clear();
    _soundPaths.emplace(file, path);
    return path;
}

AudioEngine& AudioEngine::shared()
{
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : _backend(std::make_unique<NullAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // A new backend plays nothing yet.
    _musicFile.clear();
    _startedEffects.clear();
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
        _musicFile = file;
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
    _musicFile.clear();
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    return _backend->isMusicPlaying();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop)
{
    const std::string path = resolveSound(file);
    if (path.empty()) return 0;
    const unsigned id = _backend->playEffect(path, loop);
    if (id != 0) {
        // Nobody may ever ask; the list must not grow for a whole session.
        if (_startedEffects.size() >= kStartedEffectsKept) _startedEffects.erase(_startedEffects.begin());
        _startedEffects.push_back(file);
    }
    return id;
}

std::vector<std::string> AudioEngine::takeStartedEffects()
{
    std::vector<std::string> started;
    started.swap(_startedEffects);
    return started;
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
