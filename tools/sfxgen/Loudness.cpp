/*
 * Measures how loud and how wide a finished sound is, and can high-pass a copy of it first.
 * Loudness runs each channel through two filters, collects power in short steps, joins the steps
 * into overlapping blocks and averages the blocks that pass two gates. Averages are taken on
 * power, and decibels serve only for thresholds and the result. The filters share one recursive
 * section whose memory belongs to a single channel, so each channel starts with new ones.
 */
#include "Loudness.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace sfxgen {
namespace {

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // Older values must move before newer ones overwrite them, or both delays would hold the
        // same sample.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two K-weighting stages, designed for any rate from their analogue prototypes.
Biquad shelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2.0 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

Biquad rumbleCut(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    // These sum to zero, so a constant offset is removed completely. They are left undivided by
    // a0, as the loudness standard's own coefficients are.
    f.b0 = 1.0, f.b1 = -2.0, f.b2 = 1.0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

Biquad butterworthHighPass(double cutoff, int rate) {
    const double w = 2.0 * std::numbers::pi * cutoff / rate;
    const double alpha = std::sin(w) / (2.0 * std::numbers::sqrt2 / 2.0);
    const double c = std::cos(w), a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = (1.0 + c) / 2.0 / a0;
    f.b1 = -(1.0 + c) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * c / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

// The offset cancels the gain of the weighting filters near 1 kHz. The argument must be above
// zero; a mean square of 0.1 gives -10.691.
double blockLoudness(double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); }

}  // namespace

double integratedLoudness(const float* samples, std::size_t frames, int channels, int rate) {
    // Mean square of the K-weighted signal per 100 ms step, summed over the channels.
    const std::size_t step = static_cast<std::size_t>(rate / 10);
    std::vector<double> steps(frames / step, 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad a = shelf(rate), b = rumbleCut(rate);
        for (std::size_t f = 0; f < steps.size() * step; ++f) {
            const double y = b.run(a.run(samples[f * channels + c]));
            steps[f / step] += y * y / static_cast<double>(step);
        }
    }
    // 400 ms blocks overlapping by 75 %, then the absolute and the relative gate.
    std::vector<double> blocks;
    // Each block ends at step i and needs three before it: one second has 10 steps and gives 7
    // blocks. A sound under 400 ms yields none and so measures as minus infinity.
    for (std::size_t i = 3; i < steps.size(); ++i)
        blocks.push_back((steps[i - 3] + steps[i - 2] + steps[i - 1] + steps[i]) / 4.0);
    auto gatedMean = [&](double threshold) {
        double sum = 0.0;
        std::size_t n = 0;
        for (double z : blocks)
            if (z > 0 && blockLoudness(z) > threshold) sum += z, ++n;
        return n ? sum / n : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -std::numeric_limits<double>::infinity();
    // The second gate sits 10 below the loudness of what passed the first: a mean square of 0.1
    // admits only blocks above 0.01, so quiet passages don't pull the result down.
    const double relative = gatedMean(blockLoudness(absolute) - 10.0);
    return relative > 0 ? blockLoudness(relative) : -std::numeric_limits<double>::infinity();
}

double integratedLoudness(const Pcm& pcm) {
    return integratedLoudness(pcm.samples.data(), pcm.frames(), pcm.channels, pcm.rate);
}

Pcm highPassed(const Pcm& pcm, double cutoff) {
    Pcm out = pcm;
    for (int c = 0; c < pcm.channels; ++c) {
        Biquad f = butterworthHighPass(cutoff, pcm.rate);
        for (std::size_t i = 0; i < pcm.frames(); ++i) {
            float& s = out.samples[i * pcm.channels + c];
            s = static_cast<float>(f.run(s));
        }
    }
    return out;
}

double channelCorrelation(const Pcm& pcm) {
    if (pcm.channels != 2) return 1.0;
    const std::size_t n = pcm.frames();
    double ml = 0, mr = 0;
    for (std::size_t i = 0; i < n; ++i) ml += pcm.samples[2 * i], mr += pcm.samples[2 * i + 1];
    ml /= n, mr /= n;
    double lr = 0, ll = 0, rr = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double l = pcm.samples[2 * i] - ml, r = pcm.samples[2 * i + 1] - mr;
        lr += l * r, ll += l * l, rr += r * r;
    }
    // A constant channel has no variance to divide by, so it counts as fully correlated, like
    // mono.
    return ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1.0;
}

}  // namespace sfxgen
