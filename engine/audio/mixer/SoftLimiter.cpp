/*
 * Scales both sides of a frame by one gain, cut at once on a peak and eased back afterwards. That
 * gain persists between calls, so successive buffers of a stream go through one object in order.
 */
#include "engine/audio/mixer/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace sky {

SoftLimiter::SoftLimiter(float ceiling, float releaseSeconds, int rate)
    : _ceiling(ceiling), _recover(1.0 - std::exp(-1.0 / (std::max(releaseSeconds, 1e-4f) * rate))) {}

std::size_t SoftLimiter::process(float* stereo, std::size_t frames) {
    std::size_t acted = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        float& l = stereo[2 * f];
        float& r = stereo[2 * f + 1];
        // An infinite sample would pull the gain to 0 and become NaN.
        if (!std::isfinite(l)) l = 0.0f;
        if (!std::isfinite(r)) r = 0.0f;
        _gain += (1.0 - _gain) * _recover;
        if (_gain > 0.9999) _gain = 1.0;  // the last hair of the recovery is inaudible
        const double peak = std::max(std::fabs(l), std::fabs(r));
        if (peak * _gain > _ceiling) _gain = _ceiling / peak;
        if (_gain < 1.0) {
            ++acted;
            l = static_cast<float>(l * _gain);
            r = static_cast<float>(r * _gain);
        }
    }
    return acted;
}

}  // namespace sky
