#include "engine/audio/mixer/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioLog.h"
#include "engine/audio/mixer/EffectVoices.h"
#include "engine/audio/mixer/SoftLimiter.h"

namespace sky {
namespace {

constexpr int kChannels = 32;
// A few copies of one effect at once; more only add level, not detail.
constexpr int kCopiesPerEffect = 4;
// Copies of one effect closer than this (in mixed frames, 30 ms at 44.1 kHz) would sum in phase.
constexpr std::uint64_t kTogetherFrames = 1323;
// Headroom inside the mixer: the game's volumes (1.0 at most) map below full scale, so a busy
// battle sums under the limiter's ceiling and the limiter stays a last guard.
constexpr float kEffectsGain = 0.5f;
constexpr float kMusicGain = 0.6f;

struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

int mixVolume(float v) {
    return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

struct SdlAudioBackend::Handles {
    std::map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>> music;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks;
    EffectVoices voices{kChannels, kCopiesPerEffect, kTogetherFrames};
};

// The final mix, on the audio thread: limiter, then whoever listens.
struct SdlAudioBackend::Output {
    SoftLimiter limiter;
    MixTap* tap = nullptr;
    std::vector<float> before;
    std::atomic<std::uint64_t> clock{0};  // frames mixed so far

    Output(int rate, MixTap* t) : limiter(0.891f, 0.08f, rate), tap(t) {}

    static void postMix(void* self, Uint8* stream, int bytes) {
        auto* out = static_cast<Output*>(self);
        auto* samples = reinterpret_cast<float*>(stream);
        const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
        out->clock += frames;
        if (out->tap) out->before.assign(samples, samples + 2 * frames);
        const std::size_t limited = out->limiter.process(samples, frames);
        if (out->tap)
            out->tap->mixed(out->before.data(), samples, static_cast<int>(frames), static_cast<int>(limited));
    }
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(const MixerSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audioLog("no audio: %s; the game runs silent", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Float stereo, so the mix can pass full scale before the limiter instead of wrapping or
    // clipping inside the mixer; SDL converts to whatever the device takes.
    if (Mix_OpenAudioDevice(settings.rate, AUDIO_F32SYS, 2, settings.bufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        audioLog("no audio device: %s; the game runs silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    int rate = settings.rate, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    if (format == AUDIO_F32SYS && channels == 2) {
        backend->_output = std::make_unique<Output>(rate, settings.tap);
        Mix_SetPostMix(&Output::postMix, backend->_output.get());
    } else {
        audioLog("the mixer runs without its limiter: the device took format %#x with %d channels", format,
                 channels);
    }
    Mix_VolumeMusic(mixVolume(kMusicGain));
    return backend;
}

SdlAudioBackend::SdlAudioBackend() : _handles(std::make_unique<Handles>()), _channelGain(kChannels, 1.0f) {}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    _handles.reset();  // chunks and music must go before the device closes
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void* SdlAudioBackend::music(const std::string& file, const std::string& path) {
    if (path.empty() || _failed.count(path)) return nullptr;
    auto& slot = _handles->music[path];
    if (!slot) {
        slot.reset(Mix_LoadMUS(path.c_str()));
        if (!slot) {
            audioLog("cannot load music \"%s\": %s", file.c_str(), Mix_GetError());
            _failed.insert(path);
            _handles->music.erase(path);
            return nullptr;
        }
    }
    return slot.get();
}

void* SdlAudioBackend::chunk(const std::string& file, const std::string& path) {
    if (path.empty() || _failed.count(path)) return nullptr;
    auto& slot = _handles->chunks[path];
    if (!slot) {
        slot.reset(Mix_LoadWAV(path.c_str()));
        if (!slot) {
            audioLog("cannot load sound \"%s\": %s", file.c_str(), Mix_GetError());
            _failed.insert(path);
            _handles->chunks.erase(path);
            return nullptr;
        }
    }
    return slot.get();
}

void SdlAudioBackend::preloadMusic(const std::string& file, const std::string& path) { music(file, path); }

void SdlAudioBackend::playMusic(const std::string& file, const std::string& path, bool loop) {
    Mix_HaltMusic();
    if (auto* m = static_cast<Mix_Music*>(music(file, path)); m && Mix_PlayMusic(m, loop ? -1 : 1) != 0)
        audioLog("cannot play music \"%s\": %s", file.c_str(), Mix_GetError());
}

void SdlAudioBackend::stopMusic() { Mix_HaltMusic(); }
void SdlAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
void SdlAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixVolume(volume * kMusicGain)); }
bool SdlAudioBackend::musicStillPlaying() const { return Mix_PlayingMusic() != 0; }

void SdlAudioBackend::preloadEffect(const std::string& file, const std::string& path) { chunk(file, path); }

void SdlAudioBackend::playEffect(const EffectPlay& effect) {
    if (!effect.audible()) return;
    auto* c = static_cast<Mix_Chunk*>(chunk(effect.file, effect.path));
    if (!c) return;
    // Without the float output there is no mix clock; the wall clock is close enough there.
    const std::uint64_t now = _output ? _output->clock.load() : std::uint64_t{SDL_GetTicks()} * 44100 / 1000;
    const int stop = _handles->voices.channelToStop(c, now, [](int ch) { return Mix_Playing(ch) != 0; });
    int channel = Mix_PlayChannel(stop, c, effect.loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy: dropping one effect is better than cutting another off
    _handles->voices.started(channel, c, now);
    _channelGain[channel] = effect.gain;
    Mix_Volume(channel, mixVolume(_effectsVolume * effect.gain * kEffectsGain));
    // Balance, not equal-power: the centre stays at full loudness on both sides.
    auto side = [](float v) { return static_cast<Uint8>(std::lround(255.0f * std::clamp(v, 0.0f, 1.0f))); };
    Mix_SetPanning(channel, side(1.0f - effect.pan), side(1.0f + effect.pan));
}

void SdlAudioBackend::pauseAllEffects() { Mix_Pause(-1); }
void SdlAudioBackend::resumeAllEffects() { Mix_Resume(-1); }

void SdlAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    for (int ch = 0; ch < kChannels; ++ch)
        Mix_Volume(ch, mixVolume(volume * _channelGain[ch] * kEffectsGain));
}

}  // namespace sky
