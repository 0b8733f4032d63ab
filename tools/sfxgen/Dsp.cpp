/*
 * Generates and filters audio one sample per call, with the state that links successive samples
 * kept in each object. An oscillator reads its wave at the current phase and then moves the phase
 * on; its noise wave draws from the generator it owns. A filter has to see consecutive samples of
 * one signal, so separate signals need separate filters.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {

float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits divided by 2^23 give 0 up to just under 2, so the result can reach -1 but
    // never 1; a state of 0x80000000 gives 0.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1 << 23) - 1.0f;
}

float Oscillator::next(double freq, double rate) {
    float out = 0.0f;
    switch (wave_) {
        case Wave::Sine:
            out = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase_));
            break;
        case Wave::Square:
            out = phase_ < 0.5 ? 0.8f : -0.8f;
            break;
        case Wave::Saw:
            out = static_cast<float>(2.0 * phase_ - 1.0) * 0.8f;
            break;
        case Wave::Triangle:
            out = static_cast<float>(phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_);
            break;
        case Wave::Noise:
            if (freq <= 0.0) return noise_.next();
            out = held_;
            break;
    }
    phase_ += freq / rate;
    if (phase_ >= 1.0) {
        phase_ -= std::floor(phase_);
        if (wave_ == Wave::Noise) held_ = noise_.next();
    }
    return out;
}

float Filter::process(float x, FilterMode mode, double cutoff, double resonance, double rate) {
    // Stopping at 0.45 of the rate keeps the tangent below finite: its argument stays under pi /
    // 2.
    const double fc = std::clamp(cutoff, 10.0, rate * 0.45);
    const double g = std::tan(std::numbers::pi * fc / rate);
    const double k = 2.0 - 1.9 * std::clamp(resonance, 0.0, 1.0);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode) {
        case FilterMode::Low:
            return static_cast<float>(v2);
        case FilterMode::Band:
            return static_cast<float>(v1);
        case FilterMode::High:
            return static_cast<float>(x - k * v1 - v2);
    }
    return x;
}

double semitoneToHz(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

}  // namespace sfxgen
