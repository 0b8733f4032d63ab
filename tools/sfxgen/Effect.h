#pragma once
// A sound effect: a few layers (oscillator or noise, sweeping pitch and
// filter, attack and exponential decay) mixed and normalised to one peak.
#include "Dsp.h"
#include "Wav.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sfxgen {

struct EffectLayer {
    Wave wave = Wave::Sine;
    double gain = 1.0;
    double delay = 0.0;                         ///< seconds after the effect's start
    double length = 0.0;                        ///< seconds; 0 means until the effect ends
    double freqStart = 440.0, freqEnd = 440.0;  ///< exponential sweep; noise: hold rate, 0 = white
    double attack = 0.002;
    double decay = 0.0;  ///< time constant of the exponential fall; 0 holds the level
    std::optional<FilterMode> filter;
    double cutoffStart = 1000.0, cutoffEnd = 1000.0;
    double resonance = 0.0;
    double vibratoRate = 0.0, vibratoDepth = 0.0;  ///< Hz, semitones
};

struct Effect {
    double length = 0.5;
    std::uint32_t seed = 1;
    double peak = 0.9;
    std::vector<EffectLayer> layers;
};

std::optional<Effect> parseEffect(std::string_view text, std::string& error);
Pcm renderEffect(const Effect& effect, int rate = 44100);

/// Scales so the loudest sample is `peak`; silence stays silent.
void normalise(Pcm& pcm, double peak);

}  // namespace sfxgen
