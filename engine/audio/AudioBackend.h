#pragma once
// What the audio facade asks of a sound output. One implementation per output: SDL_mixer, none,
// and a recorder for tests. Backends never throw and never fail loudly; the facade logs.

#include <string>

namespace sky {

/// One effect to start. `path` is the resolved file (empty when the file is missing);
/// `volume` is the effects volume at the time of the call, already clamped to 0..1.
struct EffectPlay {
    std::string file;
    std::string path;
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    float volume = 1.0f;

    /// An effect started at zero loudness stays silent even if the volume rises later.
    bool audible() const { return volume > 0.0f && gain > 0.0f; }
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// `file` is the name the game used, `path` the resolved file (empty when missing).
    virtual void preloadMusic(const std::string& file, const std::string& path) = 0;
    virtual void playMusic(const std::string& file, const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    /// False once a non-looping track has run out; backends without a clock keep it true.
    virtual bool musicStillPlaying() const { return true; }

    virtual void preloadEffect(const std::string& file, const std::string& path) = 0;
    virtual void playEffect(const EffectPlay& effect) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace sky
