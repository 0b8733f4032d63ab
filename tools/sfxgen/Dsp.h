#pragma once
// Small building blocks of the synthesizer: deterministic noise, oscillators
// and a state-variable filter that stays stable while its cutoff moves.
#include <cstdint>

namespace sfxgen {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

/// xorshift32: the same seed gives the same noise on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next();  ///< uniform in -1..1

private:
    std::uint32_t state_;
};

/// One oscillator; `phase` runs 0..1.
class Oscillator {
public:
    Oscillator(Wave wave, std::uint32_t seed, float startPhase = 0.0f)
        : wave_(wave), noise_(seed), phase_(startPhase) {}
    /// Advances by `freq` Hz at `rate` and returns the sample. For noise,
    /// `freq` > 0 holds each random value for rate / freq samples (a rougher,
    /// lower rumble); 0 gives white noise.
    float next(double freq, double rate);

private:
    Wave wave_;
    Noise noise_;
    double phase_;
    float held_ = 0.0f;
};

enum class FilterMode { Low, High, Band };

/// Topology-preserving state-variable filter; resonance 0..1.
class Filter {
public:
    float process(float x, FilterMode mode, double cutoff, double resonance, double rate);

private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

/// Hz of a semitone offset from A4.
double semitoneToHz(double semitonesFromA4);

}  // namespace sfxgen
