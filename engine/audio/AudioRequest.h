#pragma once
// One call that reached the audio output, as the recording backend lists it.

#include <ostream>
#include <string>

namespace sky {

/// A sound's file name as a request lists it: a pointer to one copy of the name kept by the
/// recorder, so a long window of requests holds no string of its own.
class AudioName {
public:
    AudioName() = default;
    explicit AudioName(const std::string* name) : _name(name) {}
    const std::string& str() const { return _name ? *_name : empty_(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return str().empty(); }
    const char* c_str() const { return str().c_str(); }
    friend bool operator==(const AudioName& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const AudioName& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const AudioName& a) { return out << a.str(); }

private:
    static const std::string& empty_() {
        static const std::string none;
        return none;
    }
    const std::string* _name = nullptr;
};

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
    AudioName file;  ///< the name the game passed; empty for calls without a file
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
