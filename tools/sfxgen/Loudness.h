#pragma once
// Measures for the sound targets: integrated loudness (BS.1770, gated), a 2-pole Butterworth
// high-pass (roughly what a phone speaker keeps) and the left/right correlation.
#include "Wav.h"

#include <cstddef>

namespace sfxgen {

/// Integrated loudness in LUFS of interleaved frames; -inf for silence.
double integratedLoudness(const float* samples, std::size_t frames, int channels, int rate);
double integratedLoudness(const Pcm& pcm);

/// The same sound through a 2-pole Butterworth high-pass at `cutoff` Hz.
Pcm highPassed(const Pcm& pcm, double cutoff);

/// Pearson correlation of the left and right channels of a stereo sound (1 for mono).
double channelCorrelation(const Pcm& pcm);

}  // namespace sfxgen
