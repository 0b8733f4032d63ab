#pragma once
// Lists the recent requests in order and plays nothing: tests and headless runs read the list.
// A long run keeps only a window of the newest requests, plus totals of everything seen. The
// window's room is taken once and its requests name files by pointer, so a run of any length
// holds the same memory once the window is full.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioRequest.h"

namespace sky {

class RecordingAudioBackend final : public AudioBackend {
public:
    /// requests() always holds at least the newest kWindow requests (all of them in a shorter
    /// run) and never 2 * kWindow or more: the oldest kWindow go at once when it fills.
    static constexpr std::size_t kWindow = 4096;

    const std::vector<AudioRequest>& requests() const { return _requests; }
    /// Every request since the start or the last clear(), also those the window dropped.
    std::uint64_t total() const { return _total; }
    std::uint64_t total(AudioRequest::Kind kind) const;
    std::uint64_t total(AudioRequest::Kind kind, const std::string& file) const;
    /// Per call name ("playEffect", ...) and file ("" for calls without one).
    const std::map<std::pair<AudioRequest::Kind, std::string>, std::uint64_t>& totals() const {
        return _totals;
    }
    void clear();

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
    AudioRequest& add(AudioRequest::Kind kind, const std::string& file = {});

    std::set<std::string> _names;  // every file named so far, once (a game has a few dozen)
    std::vector<AudioRequest> _requests;
    std::map<std::pair<AudioRequest::Kind, std::string>, std::uint64_t> _totals;
    std::uint64_t _total = 0;
    float _musicVolume = 1.0f;
};

}  // namespace sky
