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
    sky::log(LogPriority::Warn, "audio", "%s", text);
}

AudioEngine* AudioEngine::getInstance() {
    if (!instance()) instance() = new AudioEngine();
    return instance();
}

void AudioEngine::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    recorder_ = dynamic_cast<RecordingAudioBackend*>(backend_.get());
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
    if (recorder_) recorder_->clear();
    music_ = MusicState::Stopped;
}

bool AudioEngine::useSdlBackend() {
    auto sdl = openMixerBackend();
    if (!sdl) {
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
    return recorder_ ? recorder_->requests() : none;
}

void AudioEngine::clearRequests() {
    if (recorder_) recorder_->clear();
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = file.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty() && reportedMissing_.insert(file).second)
        audioLog("sound file \"%s\" not found; it stays silent", file.c_str());
    return path;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    backend_->preloadMusic(file, resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    backend_->playMusic(file, resolve(file), loop);
    music_ = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic() {
    backend_->stopMusic();
    music_ = MusicState::Stopped;
}

void AudioEngine::pauseBackgroundMusic() {
    backend_->pauseMusic();
    if (music_ == MusicState::Playing) music_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    backend_->resumeMusic();
    if (music_ == MusicState::Paused) music_ = MusicState::Playing;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return music_ == MusicState::Playing && backend_->musicStillPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampUnit(volume);
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& file) { backend_->preloadEffect(file, resolve(file)); }

void AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    EffectPlay e;
    e.file = file;
    e.path = resolve(file);
    e.loop = loop;
    e.pitch = std::isfinite(pitch) && pitch > 0 ? pitch : 1.0f;
    e.pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    e.gain = clampUnit(gain);
    e.volume = effectsVolume_;
    backend_->playEffect(e);
}

void AudioEngine::pauseAllEffects() { backend_->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { backend_->resumeAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampUnit(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace sky
