#pragma once
// Which channel an effect takes. A burst of one effect (a volley of hits, a chain of explosions)
// must not stack without bound: past a few copies the oldest copy stops and hands over its
// channel. No SDL here; the backend reports what is still playing.

#include <cstdint>
#include <functional>
#include <vector>

namespace sky {

class EffectVoices {
public:
    EffectVoices(int channels, int perEffect) : perEffect_(perEffect), sound_(channels, nullptr), started_(channels, 0) {}

    /// The channel to stop before `sound` starts, or -1 when fewer than the limit of its copies
    /// play. `playing(channel)` tells whether a channel still sounds.
    int channelToStop(const void* sound, const std::function<bool(int)>& playing) const
    {
        int copies = 0, oldest = -1;
        for (int ch = 0; ch < static_cast<int>(sound_.size()); ++ch) {
            if (sound_[ch] != sound || !playing(ch))
                continue;
            ++copies;
            if (oldest < 0 || started_[ch] < started_[oldest])
                oldest = ch;
        }
        return copies >= perEffect_ ? oldest : -1;
    }

    /// Notes that `channel` now plays `sound`.
    void started(int channel, const void* sound)
    {
        if (channel < 0 || channel >= static_cast<int>(sound_.size()))
            return;
        sound_[channel] = sound;
        started_[channel] = ++clock_;
    }

    int perEffect() const { return perEffect_; }

private:
    int perEffect_;
    std::vector<const void*> sound_;
    std::vector<std::uint64_t> started_;
    std::uint64_t clock_ = 0;
};

}  // namespace sky
