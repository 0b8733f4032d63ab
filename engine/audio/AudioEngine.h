#pragma once
// The game's one audio player: background music and sound effects, with separate volumes.
// A missing file, a broken file or no audio device gives silence and one log line per file.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioRequest.h"

namespace sky {

class RecordingAudioBackend;

class AudioEngine {
public:
    /// Created on first use with the silent backend; a host picks the real output at start-up.
    static AudioEngine* getInstance();
    /// Frees the backend (closing the device); call before SDL shuts down.
    static void destroyInstance();

    /// Opens the default audio device through SDL_mixer. False, one log line and silence when
    /// there is none.
    bool useSdlBackend();
    void useNullBackend();
    /// Every later request is listed in requests() (the list starts empty).
    void useRecordingBackend();
    void useBackend(std::unique_ptr<AudioBackend> backend);
    bool isRecording() const { return _recorder != nullptr; }
    /// The recent requests seen by the recording backend, in order; empty for other backends.
    const std::vector<AudioRequest>& requests() const;
    /// The recording backend in use, else null; its totals count what the window dropped too.
    const RecordingAudioBackend* recorder() const { return _recorder; }
    void clearRequests();

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    /// True from play to stop, also while the volume is 0; false while paused.
    bool isBackgroundMusicPlaying() const;
    /// Clamped to 0..1. The music keeps playing at volume 0.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    void preloadEffect(const std::string& file);
    /// `pan` -1 (left) .. 1 (right); `gain` 0..1 on top of the effects volume. SDL_mixer cannot
    /// change pitch: the value is accepted and recorded but plays at pitch 1.
    void playEffect(std::string_view file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                    float gain = 1.0f);
    void pauseAllEffects();
    void resumeAllEffects();
    /// Clamped to 0..1; applies to effects already playing too.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

private:
    AudioEngine();
    std::string resolve(const std::string& file);
    /// The request for `file` with its name and path filled in: kept per name while the resource
    /// root stays (a found resource stays found), looked up afresh for any other.
    EffectPlay& effectFor(std::string_view file);

    enum class MusicState { Stopped, Playing, Paused };

    std::unique_ptr<AudioBackend> _backend;
    RecordingAudioBackend* _recorder = nullptr;
    std::set<std::string> _reportedMissing;
    std::vector<EffectPlay> _effects;  // found resources by name, under root _effectsRoot
    unsigned _effectsRoot = 0;
    EffectPlay _uncached;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    MusicState _music = MusicState::Stopped;
};

}  // namespace sky
