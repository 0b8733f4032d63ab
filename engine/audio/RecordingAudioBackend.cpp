#include "engine/audio/RecordingAudioBackend.h"

namespace sky {

const char* audioRequestKindName(AudioRequest::Kind kind)
{
    using K = AudioRequest::Kind;
    switch (kind) {
    case K::PreloadMusic: return "preloadBackgroundMusic";
    case K::PlayMusic: return "playBackgroundMusic";
    case K::StopMusic: return "stopBackgroundMusic";
    case K::PauseMusic: return "pauseBackgroundMusic";
    case K::ResumeMusic: return "resumeBackgroundMusic";
    case K::MusicVolume: return "setBackgroundMusicVolume";
    case K::PreloadEffect: return "preloadEffect";
    case K::PlayEffect: return "playEffect";
    case K::PauseAllEffects: return "pauseAllEffects";
    case K::ResumeAllEffects: return "resumeAllEffects";
    case K::EffectsVolume: return "setEffectsVolume";
    }
    return "unknown";
}

void RecordingAudioBackend::add(AudioRequest::Kind kind, const std::string& file)
{
    AudioRequest r;
    r.kind = kind;
    r.file = file;
    requests_.push_back(std::move(r));
}

void RecordingAudioBackend::preloadMusic(const std::string& file, const std::string&)
{
    add(AudioRequest::Kind::PreloadMusic, file);
}

void RecordingAudioBackend::playMusic(const std::string& file, const std::string&, bool loop)
{
    add(AudioRequest::Kind::PlayMusic, file);
    requests_.back().loop = loop;
    requests_.back().volume = musicVolume_;
    requests_.back().audible = musicVolume_ > 0.0f;
}

void RecordingAudioBackend::stopMusic() { add(AudioRequest::Kind::StopMusic); }
void RecordingAudioBackend::pauseMusic() { add(AudioRequest::Kind::PauseMusic); }
void RecordingAudioBackend::resumeMusic() { add(AudioRequest::Kind::ResumeMusic); }

void RecordingAudioBackend::setMusicVolume(float volume)
{
    musicVolume_ = volume;
    add(AudioRequest::Kind::MusicVolume);
    requests_.back().volume = volume;
}

void RecordingAudioBackend::preloadEffect(const std::string& file, const std::string&)
{
    add(AudioRequest::Kind::PreloadEffect, file);
}

void RecordingAudioBackend::playEffect(const EffectPlay& effect)
{
    add(AudioRequest::Kind::PlayEffect, effect.file);
    AudioRequest& r = requests_.back();
    r.loop = effect.loop;
    r.pitch = effect.pitch;
    r.pan = effect.pan;
    r.gain = effect.gain;
    r.volume = effect.volume;
    r.audible = effect.audible();
}

void RecordingAudioBackend::pauseAllEffects() { add(AudioRequest::Kind::PauseAllEffects); }
void RecordingAudioBackend::resumeAllEffects() { add(AudioRequest::Kind::ResumeAllEffects); }

void RecordingAudioBackend::setEffectsVolume(float volume)
{
    add(AudioRequest::Kind::EffectsVolume);
    requests_.back().volume = volume;
}

}  // namespace sky
