/*
 * Keeps a bounded list of recent requests for inspection, plus running totals that go on counting
 * after old entries are dropped. Every call goes through add(), which returns the new entry so the
 * caller can fill in the values its kind needs.
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace sky {

const char* audioRequestKindName(AudioRequest::Kind kind) {
    using K = AudioRequest::Kind;
    // With no default case, a compiler can warn when a new kind has no name here.
    switch (kind) {
        case K::PreloadMusic:
            return "preloadBackgroundMusic";
        case K::PlayMusic:
            return "playBackgroundMusic";
        case K::StopMusic:
            return "stopBackgroundMusic";
        case K::PauseMusic:
            return "pauseBackgroundMusic";
        case K::ResumeMusic:
            return "resumeBackgroundMusic";
        case K::MusicVolume:
            return "setBackgroundMusicVolume";
        case K::PreloadEffect:
            return "preloadEffect";
        case K::PlayEffect:
            return "playEffect";
        case K::PauseAllEffects:
            return "pauseAllEffects";
        case K::ResumeAllEffects:
            return "resumeAllEffects";
        case K::EffectsVolume:
            return "setEffectsVolume";
    }
    return "unknown";
}

// The returned reference holds until the next add() or clear(), so callers fill it in at once.
AudioRequest& RecordingAudioBackend::add(AudioRequest::Kind kind, const std::string& file) {
    if (_requests.capacity() < 2 * kWindow) _requests.reserve(2 * kWindow);
    // Dropping half the list at once keeps the shifting rare. If kWindow were 4, the ninth request
    // would find 8 entries, drop the oldest 4 and leave 5. The reserve above means push_back never
    // has to reallocate.
    if (_requests.size() >= 2 * kWindow)
        _requests.erase(_requests.begin(), _requests.begin() + static_cast<std::ptrdiff_t>(kWindow));
    ++_total;
    ++_totals[{kind, file}];
    AudioRequest r;
    r.kind = kind;
    // Repeated names share one copy in _names, and the request points to it. clear() leaves _names
    // alone, so requests copied out earlier keep a valid name while the recorder lives.
    if (!file.empty()) r.file = AudioName(&*_names.insert(file).first);
    _requests.push_back(r);
    return _requests.back();
}

std::uint64_t RecordingAudioBackend::total(AudioRequest::Kind kind) const {
    std::uint64_t n = 0;
    for (const auto& [key, count] : _totals)
        if (key.first == kind) n += count;
    return n;
}

std::uint64_t RecordingAudioBackend::total(AudioRequest::Kind kind, const std::string& file) const {
    // find() adds no entry for a pair never requested, as operator[] would.
    auto it = _totals.find({kind, file});
    return it == _totals.end() ? 0 : it->second;
}

// _musicVolume is kept, because the engine sets the volumes just before it clears a new recorder.
void RecordingAudioBackend::clear() {
    _requests.clear();
    _totals.clear();
    _total = 0;
}

void RecordingAudioBackend::preloadMusic(const std::string& file, const std::string&) {
    add(AudioRequest::Kind::PreloadMusic, file);
}

void RecordingAudioBackend::playMusic(const std::string& file, const std::string&, bool loop) {
    AudioRequest& r = add(AudioRequest::Kind::PlayMusic, file);
    r.loop = loop;
    // The call carries no volume, so the one remembered by setMusicVolume is used; effects bring
    // their own.
    r.volume = _musicVolume;
    r.audible = _musicVolume > 0.0f;
}

void RecordingAudioBackend::stopMusic() { add(AudioRequest::Kind::StopMusic); }
void RecordingAudioBackend::pauseMusic() { add(AudioRequest::Kind::PauseMusic); }
void RecordingAudioBackend::resumeMusic() { add(AudioRequest::Kind::ResumeMusic); }

void RecordingAudioBackend::setMusicVolume(float volume) {
    _musicVolume = volume;
    add(AudioRequest::Kind::MusicVolume).volume = volume;
}

void RecordingAudioBackend::preloadEffect(const std::string& file, const std::string&) {
    add(AudioRequest::Kind::PreloadEffect, file);
}

void RecordingAudioBackend::playEffect(const EffectPlay& effect) {
    AudioRequest& r = add(AudioRequest::Kind::PlayEffect, effect.file);
    r.loop = effect.loop;
    r.pitch = effect.pitch;
    r.pan = effect.pan;
    r.gain = effect.gain;
    r.volume = effect.volume;
    // False if either factor is zero: volume 0.5 with gain 0 is silent.
    r.audible = effect.audible();
}

void RecordingAudioBackend::pauseAllEffects() { add(AudioRequest::Kind::PauseAllEffects); }
void RecordingAudioBackend::resumeAllEffects() { add(AudioRequest::Kind::ResumeAllEffects); }

void RecordingAudioBackend::setEffectsVolume(float volume) {
    add(AudioRequest::Kind::EffectsVolume).volume = volume;
}

}  // namespace sky
