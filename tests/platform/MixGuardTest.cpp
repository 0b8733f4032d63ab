// The mixer's guards against a clipping battle mix: the limiter on the final mix and the cap on
// copies of one effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/mixer/EffectVoices.h"
#include "engine/audio/mixer/SoftLimiter.h"

namespace {

// Interleaved stereo with the same value left and right, so the vector holds two floats per frame.
// process() is given the number of frames, not the vector's size.
std::vector<float> sine(float amplitude, std::size_t frames) {
    std::vector<float> s(2 * frames);
    for (std::size_t i = 0; i < frames; ++i)
        s[2 * i] = s[2 * i + 1] = amplitude * std::sin(0.07f * static_cast<float>(i));
    return s;
}

// `from` counts single samples, not frames. An empty range gives 0.
float peakOf(const std::vector<float>& s, std::size_t from = 0) {
    float p = 0.0f;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(SoftLimiter, AMixUnderTheCeilingPassesUntouched) {
    sky::SoftLimiter limiter;
    std::vector<float> mix = sine(0.85f, 44100);
    const std::vector<float> dry = mix;
    EXPECT_EQ(limiter.process(mix.data(), 44100), 0u);
    // Exact comparison on purpose: under the ceiling not even rounding may change a sample.
    EXPECT_EQ(mix, dry);
}

TEST(SoftLimiter, APeakIsHeldAtTheCeilingAndTheGainComesBackToOne) {
    sky::SoftLimiter limiter(0.891f, 0.08f, 44100);
    std::vector<float> burst = sine(3.0f, 4410);  // 100 ms far past full scale
    const std::size_t acted = limiter.process(burst.data(), 4410);
    // The gain has to fall to about 0.891 / 3 = 0.3 to hold this burst; the small allowance covers
    // float rounding only.
    EXPECT_LE(peakOf(burst), 0.891f + 1e-6f);
    EXPECT_GT(acted, 4000u);
    // Two seconds later a quiet passage is left alone again, sample for sample.
    std::vector<float> after = sine(0.5f, 2 * 44100);
    // This pass only gives the gain time to recover. Its output is not checked, because its start
    // may still be turned down.
    limiter.process(after.data(), 2 * 44100);
    std::vector<float> quiet = sine(0.5f, 1000);
    const std::vector<float> dry = quiet;
    EXPECT_EQ(limiter.process(quiet.data(), 1000), 0u);
    EXPECT_EQ(quiet, dry);
}

TEST(SoftLimiter, BrokenSamplesBecomeSilence) {
    // The first frame is NaN on the left and infinity on the right, and both must become 0. The
    // next frame keeps its 0.5, so the broken peak must not have pulled the gain down.
    sky::SoftLimiter limiter;
    std::vector<float> mix{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           0.5f, 0.5f};
    limiter.process(mix.data(), 2);
    EXPECT_EQ(mix[0], 0.0f);
    EXPECT_EQ(mix[1], 0.0f);
    EXPECT_EQ(mix[2], 0.5f);
}

TEST(EffectVoices, PastTheLimitTheOldestCopyStopsAndCopiesStartedTogetherMerge) {
    // Only the addresses of these two matter: they serve as the keys of two different effects.
    const int hit = 0, boom = 1;
    const void* a = &hit;
    const void* b = &boom;
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> started;  // (channel, time) of each copy of `a`, in order
        std::vector<int> silent;                   // channels that have run out
        int now;
        int expected;
    };
    // The limit is 4 copies and the merge window 1323. A copy started at 2000 is 100 old at 2100,
    // so channel 1 is chosen although only two play. At 6000 the youngest of three is 2000 old, so
    // nothing is stopped and the answer is -1.
    const Case cases[] = {
        {"under the limit: a free channel", {{0, 0}, {1, 2000}, {2, 4000}}, {}, 6000, -1},
        {"at the limit: the oldest", {{3, 0}, {1, 2000}, {0, 4000}, {2, 5000}}, {}, 7000, 3},
        {"a copy that ran out does not count", {{0, 0}, {1, 2000}, {2, 4000}, {3, 5000}}, {0}, 7000, -1},
        {"started together: the young copy restarts", {{0, 0}, {1, 2000}}, {}, 2100, 1},
        {"together but run out: a free channel", {{0, 0}, {1, 2000}}, {1}, 2100, -1},
    };
    for (const Case& c : cases) {
        sky::EffectVoices voices(8, 4, 1323);
        for (const auto& [channel, time] : c.started)
            voices.started(channel, a, static_cast<std::uint64_t>(time));
        // As the newest sound it would show up at once if it counted: the first case would reach
        // four copies and stop channel 0 instead of giving -1.
        voices.started(7, b, static_cast<std::uint64_t>(c.now));  // another effect never counts
        // Stands in for the mixer: a channel plays unless the case lists it as silent. With
        // channel 0 silent, four started copies count as three.
        auto playing = [&](int ch) {
            return std::find(c.silent.begin(), c.silent.end(), ch) == c.silent.end();
        };
        EXPECT_EQ(voices.channelToStop(a, static_cast<std::uint64_t>(c.now), playing), c.expected) << c.what;
    }
}

}  // namespace
