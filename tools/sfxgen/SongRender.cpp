/*
 * Turns a Song's events into one stereo buffer whose end runs on into its start. renderSong sizes
 * the buffer, then sends each event to renderDrum or renderTone, and both add into it through one
 * shared LoopBus, so overlapping notes sum and late tails wrap. The echo, the saturation, the
 * levelling and the end fades follow in that order, each working on the whole mix the step before
 * it left.
 */
#include "Song.h"

#include "Dsp.h"
#include "Effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {
namespace {

// Adds into the stereo loop, wrapping past its end so tails land on the start.
class LoopBus {
public:
    // Takes the frame count once, so the buffer must have its final size before the bus is made
    // and keep it while notes are added.
    LoopBus(Pcm& pcm) : pcm_(pcm), frames_(pcm.frames()) {}
    void add(std::size_t frame, float left, float right) {
        // In a loop of 1000 frames, frame 1005 lands on frame 5; a tail longer than the loop goes
        // round again.
        const std::size_t f = frame % frames_;
        pcm_.samples[2 * f] += left;
        pcm_.samples[2 * f + 1] += right;
    }

private:
    Pcm& pcm_;
    std::size_t frames_;
};

// Constant-power panning: the squares of both gains sum to 1. Pan -1 gives (1, 0), 0 gives about
// 0.707 on each side and 1 gives (0, 1); values beyond that range are clamped.
std::pair<float, float> panGains(double pan) {
    const double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    return {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
}

// Drum voices fall to the default, so a drum instrument given pitched notes plays them as sines.
Wave waveOf(Voice v) {
    switch (v) {
        case Voice::Square:
            return Wave::Square;
        case Voice::Saw:
            return Wave::Saw;
        case Voice::Triangle:
            return Wave::Triangle;
        case Voice::Noise:
            return Wave::Noise;
        default:
            return Wave::Sine;
    }
}

// Any voice other than Kick or Snare takes the last branch, so a pitched instrument in an event
// without notes sounds as a hat.
void renderDrum(const Instrument& ins, std::size_t start, std::uint32_t seed, int rate, LoopBus& bus) {
    const auto [gl, gr] = panGains(ins.pan);
    // With `spread`, the noise of a snare or hat differs between the sides, so it sounds wide.
    Noise noise(seed), other(seed ^ 0x5bd1e995u);
    // Each side has its own filters, kept across all samples of the hit.
    Filter filter, thin, filterRight, thinRight;
    const double spread = std::clamp(ins.spread, 0.0, 1.0);
    double phase = 0.0;
    const double decay = ins.decay > 0 ? ins.decay
                                       : (ins.voice == Voice::Kick    ? 0.16
                                          : ins.voice == Voice::Snare ? 0.09
                                                                      : 0.03);
    // Seven decay constants bring the envelope down to about 0.001, so the cut-off is hardly
    // heard. The default kick lasts 0.16 * 7 = 1.12 s.
    const std::size_t length = static_cast<std::size_t>(decay * 7.0 * rate);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        double s = 0.0, wide = 0.0;  // wide: the right side's noise in place of the left's
        if (ins.voice == Voice::Kick) {
            // Phase counts cycles and is summed step by step because the pitch moves: it starts at
            // 180 Hz, is near 98 Hz after 0.03 s and settles at 50 Hz.
            phase += (50.0 + 130.0 * std::exp(-t / 0.03)) / rate;
            // The body, an overtone and a beater: a phone speaker plays little of the body.
            s = (std::sin(2.0 * std::numbers::pi * phase) + 0.45 * std::sin(6.0 * std::numbers::pi * phase)) *
                std::exp(-t / decay);
            s += 0.5 * filter.process(noise.next(), FilterMode::Band, 2500.0, 0.3, rate) *
                 std::exp(-t / 0.006);
        } else if (ins.voice == Voice::Snare) {
            phase += 185.0 / rate;
            const double tone = 0.5 * std::sin(2.0 * std::numbers::pi * phase) * std::exp(-t / 0.04);
            const double body = std::exp(-t / decay);
            // Both sides share the tone, which keeps it central while only the noise spreads.
            s = tone + filter.process(noise.next(), FilterMode::High, 1400.0, 0.1, rate) * body;
            wide = tone + filterRight.process(other.next(), FilterMode::High, 1400.0, 0.1, rate) * body;
        } else {
            s = filter.process(noise.next(), FilterMode::High, 7000.0, 0.2, rate) * std::exp(-t / decay);
            wide =
                filterRight.process(other.next(), FilterMode::High, 7000.0, 0.2, rate) * std::exp(-t / decay);
        }
        const double attack = std::min(1.0, t / 0.0005);  // no step at the onset
        // A kick never sets wide, so blending towards it would only weaken the right side. For the
        // others, spread 0 copies the left and 1 uses the right's own noise alone.
        double r = ins.voice == Voice::Kick ? s : s + spread * (wide - s);
        if (ins.highpass > 0) {
            s = thin.process(static_cast<float>(s), FilterMode::High, ins.highpass, 0.0, rate);
            r = thinRight.process(static_cast<float>(r), FilterMode::High, ins.highpass, 0.0, rate);
        }
        bus.add(start + i, static_cast<float>(s * attack * ins.gain) * gl,
                static_cast<float>(r * attack * ins.gain) * gr);
    }
}

// Renders each note of the event as its own voice, with one or two oscillators and a fresh
// envelope, and sums them on the bus. The release sounds after the gate, so a note rings past its
// last step.
void renderTone(const Instrument& ins, const NoteEvent& ev, double stepSeconds, std::uint32_t seed, int rate,
                LoopBus& bus) {
    const double gate = ev.length * stepSeconds;
    // The 5 ms floor keeps the division by release below valid and stops a note from ending in a
    // click.
    const double release = std::max(ins.release, 0.005);
    const std::size_t length = static_cast<std::size_t>((gate + release) * rate);
    // Rounded from the step's exact time, not summed from rounded steps, so rounding errors do not
    // build up along the song.
    const std::size_t start = static_cast<std::size_t>(std::llround(ev.step * stepSeconds * rate));
    const bool twin = ins.detune > 0;
    for (double semis : ev.semitones) {
        const double base = semitoneToHz(semis);
        Oscillator a(waveOf(ins.voice), seed++), b(waveOf(ins.voice), seed++, 0.37f);
        Filter fa, fb, ha, hb;
        // Twin oscillators sit on either side of pan; a single one stays at pan and ignores
        // spread.
        const auto [al, ar] = panGains(ins.pan - (twin ? ins.spread : 0.0));
        const auto [bl, br] = panGains(ins.pan + ins.spread);
        // Half the detune as a ratio: one oscillator goes up by it and the other down, so 10 cents
        // becomes +5 and -5 and the note keeps its centre pitch.
        const double detune = std::pow(2.0, ins.detune / 1200.0 / 2.0);
        double level = 0.0;
        for (std::size_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / rate;
            // Attack, then an exponential settle to the sustain level, then release.
            double env = ins.attack > 0 && t < ins.attack
                             ? t / ins.attack
                             : ins.sustain + (1.0 - ins.sustain) *
                                                 std::exp(-(t - ins.attack) / std::max(ins.decay, 1e-3));
            // level holds the last envelope value before the gate closes, so the release starts
            // from there without a jump, even when a short note ends during its attack.
            if (t < gate)
                level = env;
            else
                env = level * std::max(0.0, 1.0 - (t - gate) / release);
            double freq = base;
            if (ins.vibratoDepth > 0)
                freq *= std::pow(
                    2.0, ins.vibratoDepth / 12.0 * std::sin(2.0 * std::numbers::pi * ins.vibratoRate * t));
            float sa = a.next(twin ? freq * detune : freq, rate);
            float sb = twin ? b.next(freq / detune, rate) : 0.0f;
            if (ins.lowpass > 0) {
                // With envAmount 2 and lowpass 800, the cutoff starts at 2400 Hz and sinks towards
                // 800 at the pace of the instrument's decay.
                const double cutoff =
                    ins.lowpass * (1.0 + ins.envAmount * std::exp(-t / std::max(ins.decay, 1e-3)));
                sa = fa.process(sa, FilterMode::Low, cutoff, ins.resonance, rate);
                if (twin) sb = fb.process(sb, FilterMode::Low, cutoff, ins.resonance, rate);
            }
            if (ins.highpass > 0) {
                sa = ha.process(sa, FilterMode::High, ins.highpass, 0.0, rate);
                if (twin) sb = hb.process(sb, FilterMode::High, ins.highpass, 0.0, rate);
            }
            // Each twin gets half the gain, so switching detune on does not double the note's
            // level.
            const float g = static_cast<float>(env * ins.gain * (twin ? 0.5 : 1.0));
            if (twin)
                bus.add(start + i, g * (sa * al + sb * bl), g * (sa * ar + sb * br));
            else
                bus.add(start + i, g * sa * al, g * sa * ar);
        }
    }
}

// A feedback echo run around the loop until it settles, so its tail at the
// end of the loop also feeds the start.
void applyEcho(Pcm& pcm, const Song& song) {
    if (song.echoTime <= 0 || song.echoMix <= 0) return;
    const std::size_t frames = pcm.frames();
    // At least one frame, since pos is taken modulo delay. An echoTime of 0.25 s at 44100 gives
    // 11025 frames.
    const std::size_t delay = std::max<std::size_t>(1, static_cast<std::size_t>(song.echoTime * pcm.rate));
    std::vector<float> line(delay * 2, 0.0f);  // interleaved left, right
    // The echo reads this copy, because the last pass overwrites pcm.samples and would otherwise
    // feed its output back in.
    const std::vector<float> dry = pcm.samples;
    std::size_t pos = 0;
    // The first three passes only charge the delay line and the fourth writes the mix. Neither
    // line nor pos is reset between passes, which is what carries echoes across the seam.
    for (int pass = 0; pass < 4; ++pass) {
        for (std::size_t f = 0; f < frames; ++f) {
            // Ping-pong: each side's echo feeds the other side.
            const float wetL = line[2 * pos], wetR = line[2 * pos + 1];
            // Both wet values are read before their slots are overwritten, so they are exactly
            // delay frames old.
            line[2 * pos] = dry[2 * f + 1] + static_cast<float>(song.echoFeedback) * wetR;
            line[2 * pos + 1] = dry[2 * f] + static_cast<float>(song.echoFeedback) * wetL;
            if (pass == 3) {
                pcm.samples[2 * f] = dry[2 * f] + static_cast<float>(song.echoMix) * wetL;
                pcm.samples[2 * f + 1] = dry[2 * f + 1] + static_cast<float>(song.echoMix) * wetR;
            }
            pos = (pos + 1) % delay;
        }
    }
}

}  // namespace

// The same song and rate give the same note seeds on every call. Each event's instrument must be a
// valid index into song.instruments.
Pcm renderSong(const Song& song, int rate) {
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = 2;
    const double step = song.stepSeconds();
    // 64 steps of 0.125 s at 44100 make 352800 frames. Only totalSteps sets the length; release
    // tails do not extend it.
    const std::size_t frames = static_cast<std::size_t>(std::llround(song.totalSteps * step * rate));
    pcm.samples.assign(frames * 2, 0.0f);
    LoopBus bus(pcm);
    std::uint32_t seed = song.seed;
    for (const NoteEvent& ev : song.events) {
        const Instrument& ins = song.instruments[ev.instrument];
        // Advances for tones as well as drums, so inserting an event changes the noise of all
        // later ones. Unsigned arithmetic wraps by definition.
        seed = seed * 1664525u + 1013904223u;
        if (ev.semitones.empty()) {
            renderDrum(ins, static_cast<std::size_t>(std::llround(ev.step * step * rate)), seed, rate, bus);
        } else {
            renderTone(ins, ev, step, seed, rate, bus);
        }
    }
    applyEcho(pcm, song);
    // Gentle saturation keeps drum peaks from setting the whole level.
    for (float& s : pcm.samples) s = std::tanh(s * 1.2f);
    normalise(pcm, song.peak);
    // Both ends fade to silence: encoder padding then joins zero to zero.
    const std::size_t fade = std::min(frames / 2, static_cast<std::size_t>(song.fade * rate));
    // Runs last so that nothing lifts the ends again: at i = 0 the gain is 0, which silences the
    // first and last frame. Capping fade at half the frames keeps the two ramps from overlapping.
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        for (int c = 0; c < 2; ++c) {
            pcm.samples[2 * i + c] *= g;
            pcm.samples[2 * (frames - 1 - i) + c] *= g;
        }
    }
    return pcm;
}

}  // namespace sfxgen
