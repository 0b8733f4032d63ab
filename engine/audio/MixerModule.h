#pragma once
// The SDL_mixer output is built as its own module and loaded only when real sound is asked for,
// so runs without sound never map SDL_mixer and its codec and sound-server libraries.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace sky {

using MixerLog = void (*)(const char* text);

/// Sees every buffer of the final mix, on the audio thread, after the mixer has made it: the
/// mix tool measures and records through it (and may step the game from it). Stereo float
/// frames; `before` is the mix ahead of the limiter, `after` what goes to the device.
class MixTap {
public:
    virtual ~MixTap() = default;
    virtual void mixed(const float* before, const float* after, int frames, int limitedFrames) = 0;
};

struct MixerSettings {
    int rate = 44100;
    int bufferFrames = 1024;
    MixTap* tap = nullptr;
};

/// The module's one entry point: opens the default device, or returns null after logging why.
/// Lines go through `log`, so they reach the host's log sink whichever way the engine is linked.
/// Null `settings` means the defaults.
using MixerOpen = AudioBackend* (*)(MixerLog log, const MixerSettings* settings);
inline constexpr const char* kMixerModuleFile = "libskyrend_mixer.so";
inline constexpr const char* kMixerEntry = "skyrend_open_mixer";

/// Looks for the module next to the engine's own binary, then in the build tree, then on the
/// loader's search path. Null and one "no audio" line when it is missing or opens no device.
std::unique_ptr<AudioBackend> openMixerBackend();
/// The same from one given file.
std::unique_ptr<AudioBackend> openMixerBackend(const std::string& modulePath);
/// The default module with other device settings (the mix tool's).
std::unique_ptr<AudioBackend> openMixerBackend(const MixerSettings& settings);

}  // namespace sky
