#pragma once
// Lists every request in order and plays nothing: tests and headless runs read the list.

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioRequest.h"

namespace sky {

class RecordingAudioBackend final : public AudioBackend {
public:
    const std::vector<AudioRequest>& requests() const { return requests_; }
    void clear() { requests_.clear(); }

    void preloadMusic(const std::string& file, const std::string& path) override;
    void playMusic(const std::string& file, const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& file, const std::string& path) override;
    void playEffect(const EffectPlay& effect) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    void add(AudioRequest::Kind kind, const std::string& file = {});

    std::vector<AudioRequest> requests_;
    float musicVolume_ = 1.0f;
};

}  // namespace sky
