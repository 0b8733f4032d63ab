#pragma once
// The last guard on the final mix: a stereo-linked peak limiter. It takes the gain down at once
// when a frame would pass the ceiling and lets it recover smoothly, so nothing leaves the mixer
// above the ceiling and a mix with enough headroom passes untouched. No SDL here, so tests and
// tools can run it on plain buffers.

#include <cstddef>

namespace sky {

class SoftLimiter {
public:
    /// `ceiling` is linear (0.891 is -1 dBFS); `releaseSeconds` is the time constant of recovery.
    explicit SoftLimiter(float ceiling = 0.891f, float releaseSeconds = 0.08f, int rate = 44100);

    /// Limits interleaved stereo frames in place; returns how many frames it turned down.
    std::size_t process(float* stereo, std::size_t frames);
    float ceiling() const { return _ceiling; }

private:
    float _ceiling;
    double _recover;  // per-frame share of the way back to 1 (double: float steps stall below 1)
    double _gain = 1.0;
};

}  // namespace sky
