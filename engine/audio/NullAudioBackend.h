#pragma once
// Silence: used when there is no audio device, and before a host picks an output.

#include "engine/audio/AudioBackend.h"

namespace sky {

class NullAudioBackend : public AudioBackend {
public:
    void preloadMusic(const std::string&, const std::string&) override {}
    void playMusic(const std::string&, const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    void preloadEffect(const std::string&, const std::string&) override {}
    void playEffect(const EffectPlay&) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
};

}  // namespace sky
