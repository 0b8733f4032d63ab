#pragma once
// One call that reached the audio output, as the recording backend lists it.

#include <string>

namespace sky {

struct AudioRequest {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        PreloadEffect,
        PlayEffect,
        PauseAllEffects,
        ResumeAllEffects,
        EffectsVolume,
    };

    Kind kind = Kind::PlayEffect;
    std::string file;  ///< the name the game passed; empty for calls without a file
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    float volume = 1.0f;  ///< the volume set (volume kinds) or in force (play kinds)
    bool audible = true;  ///< false for an effect started while the effects volume was 0
};

/// "playEffect", "playMusic", ... : the facade's own call names, for logs and state dumps.
const char* audioRequestKindName(AudioRequest::Kind kind);

}  // namespace sky
