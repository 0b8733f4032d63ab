#pragma once
// Sound through SDL_mixer on the default device. Files load once and stay cached; a file that
// fails to load is reported once and then skipped.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerModule.h"

namespace sky {

class SdlAudioBackend final : public AudioBackend {
public:
    /// Null (and one log line) when no device can be opened.
    static std::unique_ptr<SdlAudioBackend> open(const MixerSettings& settings);
    ~SdlAudioBackend() override;

    void preloadMusic(const std::string& file, const std::string& path) override;
    void playMusic(const std::string& file, const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool musicStillPlaying() const override;

    void preloadEffect(const std::string& file, const std::string& path) override;
    void playEffect(const EffectPlay& effect) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    struct Handles;
    struct Output;
    SdlAudioBackend();
    void* music(const std::string& file, const std::string& path);
    void* chunk(const std::string& file, const std::string& path);

    std::unique_ptr<Handles> _handles;
    std::unique_ptr<Output> _output;
    std::set<std::string> _failed;
    std::vector<float> _channelGain;
    float _effectsVolume = 1.0f;
};

}  // namespace sky
