/*
 * Cleans the game's volumes and effect values, resolves file names to paths and hands each call to
 * the one backend in use. Every change of output goes through useBackend, so _backend is never
 * null and calls need no check. Volumes and the music state are held here, not read back from the
 * output, which is how volumes carry over to a new backend.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "engine/audio/AudioLog.h"
#include "engine/audio/MixerModule.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace sky {
namespace {

AudioEngine*& instance() {
    static AudioEngine* engine = nullptr;
    return engine;
}

// The finite test comes first because std::clamp would let NaN through. Infinity also gives 0,
// while 1.5 gives 1.
float clampUnit(float v) {
    if (!std::isfinite(v)) return 0.0f;
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void audioLog(const char* fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign in a file name is not read as a
    // format. Text beyond 1023 characters is cut off.
    sky::log(LogPriority::Warn, "audio", "%s", text);
}

AudioEngine* AudioEngine::getInstance() {
    if (!instance()) instance() = new AudioEngine();
    return instance();
}

// A later getInstance() builds a new engine with the silent backend, full volumes and an empty
// list of reported files.
void AudioEngine::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

AudioEngine::AudioEngine() : _backend(std::make_unique<NullAudioBackend>()) {}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // _recorder points into the object _backend owns, so the two must change together; it is null
    // for any other backend type.
    _recorder = dynamic_cast<RecordingAudioBackend*>(_backend.get());
    _backend->setMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
    // The two volume calls above were recorded as requests; clearing drops them so the list starts
    // empty.
    if (_recorder) _recorder->clear();
    _music = MusicState::Stopped;
}

bool AudioEngine::useSdlBackend() {
    auto sdl = openMixerBackend();
    if (!sdl) {
        // A failed open also replaces the backend that was in use, so sound stops instead of
        // staying on the old output.
        useBackend(nullptr);
        return false;
    }
    useBackend(std::move(sdl));
    return true;
}

void AudioEngine::useNullBackend() { useBackend(nullptr); }
void AudioEngine::useRecordingBackend() { useBackend(std::make_unique<RecordingAudioBackend>()); }

const std::vector<AudioRequest>& AudioEngine::requests() const {
    static const std::vector<AudioRequest> none;
    return _recorder ? _recorder->requests() : none;
}

void AudioEngine::clearRequests() {
    if (_recorder) _recorder->clear();
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = file.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
    // insert().second is true just the first time a name is added, which limits the log to one
    // line per name. An empty name skips the lookup and counts as missing.
    if (path.empty() && _reportedMissing.insert(file).second)
        audioLog("sound file \"%s\" not found; it stays silent", file.c_str());
    return path;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    _backend->preloadMusic(file, resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    _backend->playMusic(file, resolve(file), loop);
    // The state follows the request, not the result: a missing file also counts as playing unless
    // the backend reports otherwise.
    _music = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic() {
    _backend->stopMusic();
    _music = MusicState::Stopped;
}

void AudioEngine::pauseBackgroundMusic() {
    _backend->pauseMusic();
    // Pausing stopped music leaves it Stopped, so a later resume cannot turn it into Playing.
    if (_music == MusicState::Playing) _music = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    _backend->resumeMusic();
    if (_music == MusicState::Paused) _music = MusicState::Playing;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return _music == MusicState::Playing && _backend->musicStillPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampUnit(volume);
    _backend->setMusicVolume(_musicVolume);
}

void AudioEngine::preloadEffect(const std::string& file) { _backend->preloadEffect(file, resolve(file)); }

// The reference is good until the next call, which may clear or grow _effects or overwrite
// _uncached.
EffectPlay& AudioEngine::effectFor(std::string_view file) {
    const unsigned root = FileUtils::getInstance()->getRootGeneration();
    if (root != _effectsRoot) {
        _effects.clear();
        _effectsRoot = root;
    }
    for (EffectPlay& e : _effects)
        if (e.file == file) return e;
    EffectPlay e;
    e.file = file;
    // An empty name gives an empty path, so the test below never reaches front() on an empty
    // string.
    e.path = resolve(e.file);
    // A missing file may appear later and an absolute path is checked on every use: neither is
    // kept.
    if (e.path.empty() || e.file.front() == '/') {
        _uncached = std::move(e);
        return _uncached;
    }
    _effects.push_back(std::move(e));
    return _effects.back();
}

// The entry may be reused from an earlier call, so everything but name and path is written again.
// A pitch of -2 becomes 1, and a pan of 3 becomes 1.
void AudioEngine::playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) {
    EffectPlay& e = effectFor(file);
    e.loop = loop;
    e.pitch = std::isfinite(pitch) && pitch > 0 ? pitch : 1.0f;
    e.pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    e.gain = clampUnit(gain);
    e.volume = _effectsVolume;
    _backend->playEffect(e);
}

void AudioEngine::pauseAllEffects() { _backend->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { _backend->resumeAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampUnit(volume);
    _backend->setEffectsVolume(_effectsVolume);
}

}  // namespace sky
