#include "engine/audio/mixer/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioLog.h"

namespace sky {
namespace {

constexpr int kChannels = 32;

struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

int mixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

}  // namespace

struct SdlAudioBackend::Handles {
    std::map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>> music;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks;
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audioLog("no audio: %s; the game runs silent", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        audioLog("no audio device: %s; the game runs silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::SdlAudioBackend() : handles_(std::make_unique<Handles>()), channelGain_(kChannels, 1.0f) {}

SdlAudioBackend::~SdlAudioBackend()
{
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    handles_.reset();  // chunks and music must go before the device closes
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void* SdlAudioBackend::music(const std::string& file, const std::string& path)
{
    if (path.empty() || failed_.count(path))
        return nullptr;
    auto& slot = handles_->music[path];
    if (!slot) {
        slot.reset(Mix_LoadMUS(path.c_str()));
        if (!slot) {
            audioLog("cannot load music \"%s\": %s", file.c_str(), Mix_GetError());
            failed_.insert(path);
            handles_->music.erase(path);
            return nullptr;
        }
    }
    return slot.get();
}

void* SdlAudioBackend::chunk(const std::string& file, const std::string& path)
{
    if (path.empty() || failed_.count(path))
        return nullptr;
    auto& slot = handles_->chunks[path];
    if (!slot) {
        slot.reset(Mix_LoadWAV(path.c_str()));
        if (!slot) {
            audioLog("cannot load sound \"%s\": %s", file.c_str(), Mix_GetError());
            failed_.insert(path);
            handles_->chunks.erase(path);
            return nullptr;
        }
    }
    return slot.get();
}

void SdlAudioBackend::preloadMusic(const std::string& file, const std::string& path) { music(file, path); }

void SdlAudioBackend::playMusic(const std::string& file, const std::string& path, bool loop)
{
    Mix_HaltMusic();
    if (auto* m = static_cast<Mix_Music*>(music(file, path)); m && Mix_PlayMusic(m, loop ? -1 : 1) != 0)
        audioLog("cannot play music \"%s\": %s", file.c_str(), Mix_GetError());
}

void SdlAudioBackend::stopMusic() { Mix_HaltMusic(); }
void SdlAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
void SdlAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixVolume(volume)); }
bool SdlAudioBackend::musicStillPlaying() const { return Mix_PlayingMusic() != 0; }

void SdlAudioBackend::preloadEffect(const std::string& file, const std::string& path) { chunk(file, path); }

void SdlAudioBackend::playEffect(const EffectPlay& effect)
{
    if (!effect.audible())
        return;
    auto* c = static_cast<Mix_Chunk*>(chunk(effect.file, effect.path));
    if (!c)
        return;
    int channel = Mix_PlayChannel(-1, c, effect.loop ? -1 : 0);
    if (channel < 0)
        return;  // every channel busy: dropping one effect is better than cutting another off
    channelGain_[channel] = effect.gain;
    Mix_Volume(channel, mixVolume(effectsVolume_ * effect.gain));
    // Balance, not equal-power: the centre stays at full loudness on both sides.
    auto side = [](float v) { return static_cast<Uint8>(std::lround(255.0f * std::clamp(v, 0.0f, 1.0f))); };
    Mix_SetPanning(channel, side(1.0f - effect.pan), side(1.0f + effect.pan));
}

void SdlAudioBackend::pauseAllEffects() { Mix_Pause(-1); }
void SdlAudioBackend::resumeAllEffects() { Mix_Resume(-1); }

void SdlAudioBackend::setEffectsVolume(float volume)
{
    effectsVolume_ = volume;
    for (int ch = 0; ch < kChannels; ++ch)
        Mix_Volume(ch, mixVolume(volume * channelGain_[ch]));
}

}  // namespace sky
