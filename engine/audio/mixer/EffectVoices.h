#pragma once
// Which channel an effect takes. A burst of one effect (a volley of hits, a chain of explosions)
// must not stack without bound: past a few copies the oldest copy stops and hands over its
// channel. Copies started at nearly the same moment (a nuke destroying a dozen craft in one
// frame) add up in phase into one far louder sound, so a copy younger than `together` is the one
// that stops: it starts again on its own channel. No SDL here; the backend tells the mix clock
// and what is still playing.

#include <cstdint>
#include <functional>
#include <vector>

namespace sky {

class EffectVoices {
public:
    /// `together` is in the same unit as the times given to the calls (mixed frames).
    EffectVoices(int channels, int perEffect, std::uint64_t together)
        : _perEffect(perEffect),
          _together(together),
          _sound(channels, nullptr),
          _started(channels, 0),
          _order(channels, 0) {}

    /// The channel to stop before `sound` starts at `now`, or -1 to take a free one.
    /// `playing(channel)` tells whether a channel still sounds.
    int channelToStop(const void* sound, std::uint64_t now, const std::function<bool(int)>& playing) const {
        int copies = 0, oldest = -1, youngest = -1;
        for (int ch = 0; ch < static_cast<int>(_sound.size()); ++ch) {
            if (_sound[ch] != sound || !playing(ch)) continue;
            ++copies;
            if (oldest < 0 || _order[ch] < _order[oldest]) oldest = ch;
            if (youngest < 0 || _order[ch] > _order[youngest]) youngest = ch;
        }
        if (youngest >= 0 && now - _started[youngest] < _together) return youngest;
        return copies >= _perEffect ? oldest : -1;
    }

    /// Notes that `channel` now plays `sound`, from `now`.
    void started(int channel, const void* sound, std::uint64_t now) {
        if (channel < 0 || channel >= static_cast<int>(_sound.size())) return;
        _sound[channel] = sound;
        _started[channel] = now;
        _order[channel] = ++_serial;
    }

private:
    int _perEffect;
    std::uint64_t _together;
    std::vector<const void*> _sound;
    std::vector<std::uint64_t> _started, _order;
    std::uint64_t _serial = 0;
};

}  // namespace sky
