#include "engine/audio/mixer/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace sky {

SoftLimiter::SoftLimiter(float ceiling, float releaseSeconds, int rate)
    : ceiling_(ceiling), recover_(1.0 - std::exp(-1.0 / (std::max(releaseSeconds, 1e-4f) * rate))) {}

std::size_t SoftLimiter::process(float* stereo, std::size_t frames) {
    std::size_t acted = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        float& l = stereo[2 * f];
        float& r = stereo[2 * f + 1];
        if (!std::isfinite(l)) l = 0.0f;
        if (!std::isfinite(r)) r = 0.0f;
        gain_ += (1.0 - gain_) * recover_;
        if (gain_ > 0.9999) gain_ = 1.0;  // the last hair of the recovery is inaudible
        const double peak = std::max(std::fabs(l), std::fabs(r));
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        if (gain_ < 1.0) {
            ++acted;
            l = static_cast<float>(l * gain_);
            r = static_cast<float>(r * gain_);
        }
    }
    return acted;
}

}  // namespace sky
