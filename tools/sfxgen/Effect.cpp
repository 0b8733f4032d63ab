/*
 * Turns an effect's text into layers and mixes those layers into mono samples. Parsing stops at
 * the first bad line, sets the error text and returns nothing, so a caller never gets a half-read
 * effect. Rendering adds each layer into one shared buffer, with a fresh oscillator and filter per
 * layer, and scales the sum only at the end; layer gains therefore set the balance between layers,
 * while the effect's peak sets the final level.
 */
#include "Effect.h"

#include "Source.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace sfxgen {
namespace {

std::optional<Wave> waveNamed(const std::string& name) {
    static const std::map<std::string, Wave> waves{{"sine", Wave::Sine},
                                                   {"square", Wave::Square},
                                                   {"saw", Wave::Saw},
                                                   {"triangle", Wave::Triangle},
                                                   {"noise", Wave::Noise}};
    const auto it = waves.find(name);
    return it == waves.end() ? std::nullopt : std::optional(it->second);
}

bool parseLayer(const Line& line, EffectLayer& layer, std::string& error) {
    if (line.words.size() < 2) {
        error = lineError(line.number, "\"layer\" needs a wave: sine, square, saw, triangle or noise");
        return false;
    }
    const auto wave = waveNamed(line.words[1]);
    if (!wave) {
        error = lineError(line.number, "unknown wave \"" + line.words[1] + "\"");
        return false;
    }
    Params p;
    static const std::map<std::string, int> known{
        {"gain", 1},    {"delay", 1},    {"length", 1},   {"freq", 2},      {"attack", 1}, {"decay", 1},
        {"lowpass", 2}, {"highpass", 2}, {"bandpass", 2}, {"resonance", 1}, {"vibrato", 2}};
    if (!parseParams(line, 2, p, error) || !checkKeys(p, known, line.number, error)) return false;
    if (p.count("lowpass") + p.count("highpass") + p.count("bandpass") > 1) {
        error = lineError(line.number, "a layer takes one filter");
        return false;
    }
    layer.wave = *wave;
    layer.gain = param(p, "gain", 0, 1.0);
    layer.delay = param(p, "delay", 0, 0.0);
    layer.length = param(p, "length", 0, 0.0);
    // Noise defaults to 0, which the oscillator treats as white noise, and tones default to 440
    // Hz. With one value given the end equals the start, so the pitch stays put.
    layer.freqStart = param(p, "freq", 0, wave == Wave::Noise ? 0.0 : 440.0);
    layer.freqEnd = param(p, "freq", 1, layer.freqStart);
    layer.attack = param(p, "attack", 0, 0.002);
    layer.decay = param(p, "decay", 0, 0.0);
    // The count check above lets at most one of these names through, so no later filter can
    // overwrite an earlier one.
    for (const auto& [name, mode] :
         {std::pair{"lowpass", FilterMode::Low}, std::pair{"highpass", FilterMode::High},
          std::pair{"bandpass", FilterMode::Band}}) {
        if (!p.count(name)) continue;
        layer.filter = mode;
        layer.cutoffStart = param(p, name, 0, 1000.0);
        layer.cutoffEnd = param(p, name, 1, layer.cutoffStart);
    }
    layer.resonance = param(p, "resonance", 0, 0.0);
    layer.vibratoRate = param(p, "vibrato", 0, 0.0);
    layer.vibratoDepth = param(p, "vibrato", 1, 0.0);
    // A tone needs both ends above zero, but noise may use 0 at either end, since 0 selects white
    // noise there.
    const bool sweepOk = (layer.freqStart > 0 && layer.freqEnd > 0) ||
                         (layer.wave == Wave::Noise && layer.freqStart >= 0 && layer.freqEnd >= 0);
    if (!sweepOk || layer.cutoffStart <= 0 || layer.cutoffEnd <= 0 || layer.delay < 0 || layer.length < 0 ||
        layer.attack < 0 || layer.decay < 0) {
        error = lineError(line.number, "frequencies must be positive and times not negative");
        return false;
    }
    return true;
}

double sweep(double from, double to, double u) {
    // A ratio needs two positive ends, so a sweep touching 0 moves linearly instead. Otherwise
    // equal times give equal musical intervals: 400 to 100 passes 200 at u = 0.5, where a linear
    // sweep would pass 250.
    if (from <= 0 || to <= 0) return from + (to - from) * u;
    return from * std::pow(to / from, u);
}

}  // namespace

std::optional<Effect> parseEffect(std::string_view text, std::string& error) {
    Effect effect;
    for (const Line& line : splitLines(text)) {
        const std::string& head = line.words[0];
        double v = 0.0;
        if (head == "layer") {
            EffectLayer layer;
            if (!parseLayer(line, layer, error)) return std::nullopt;
            effect.layers.push_back(layer);
        } else if ((head == "length" || head == "seed" || head == "peak") && line.words.size() == 2 &&
                   parseNumber(line.words[1], v) && v > 0) {
            if (head == "length") effect.length = v;
            // The fraction is dropped, so 2.7 seeds the same noise as 2.
            if (head == "seed") effect.seed = static_cast<std::uint32_t>(v);
            if (head == "peak") effect.peak = std::min(v, 1.0);
        } else {
            error =
                lineError(line.number, "expected \"length S\", \"seed N\", \"peak P\" or \"layer WAVE ...\"");
            return std::nullopt;
        }
    }
    if (effect.layers.empty()) {
        error = "no layer";
        return std::nullopt;
    }
    return effect;
}

void normalise(Pcm& pcm, double peak) {
    float loudest = 0.0f;
    for (float s : pcm.samples) loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale from, and the division below would be by zero. Otherwise a
    // loudest sample of 2.0 with a peak of 0.9 scales everything by 0.45.
    if (loudest <= 0.0f) return;
    const float scale = static_cast<float>(peak) / loudest;
    for (float& s : pcm.samples) s *= scale;
}

Pcm renderEffect(const Effect& effect, int rate) {
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = 1;
    const std::size_t total = static_cast<std::size_t>(std::ceil(effect.length * rate));
    pcm.samples.assign(total, 0.0f);
    std::uint32_t seed = effect.seed;
    for (const EffectLayer& layer : effect.layers) {
        // The seed moves on for each layer, tonal ones included, so two noise layers differ and
        // changing one layer's wave leaves the noise of the others alone. Inserting or reordering
        // layers does change the seeds after that point.
        Oscillator osc(layer.wave, seed = seed * 1664525u + 1013904223u);
        Filter filter;
        const std::size_t begin = std::min(total, static_cast<std::size_t>(layer.delay * rate));
        const double length = layer.length > 0 ? layer.length : effect.length - layer.delay;
        const std::size_t end = std::min(total, begin + static_cast<std::size_t>(length * rate));
        const std::size_t fadeOut =
            std::min<std::size_t>(end - begin, rate / 250);  // 4 ms, no click at the cut
        for (std::size_t i = begin; i < end; ++i) {
            const double t = static_cast<double>(i - begin) / rate;
            // Progress is measured against the layer's own length, not the part that fits: a layer
            // running past the effect's end is cut off partway through its sweep.
            const double u = t / length;
            double freq = sweep(layer.freqStart, layer.freqEnd, u);
            // The depth is in semitones either way, so a depth of 12 swings the pitch between half
            // and double its swept value.
            if (layer.vibratoDepth > 0)
                freq *= std::pow(2.0, layer.vibratoDepth / 12.0 *
                                          std::sin(2.0 * std::numbers::pi * layer.vibratoRate * t));
            float s = osc.next(freq, rate);
            if (layer.filter)
                s = filter.process(s, *layer.filter, sweep(layer.cutoffStart, layer.cutoffEnd, u),
                                   layer.resonance, rate);
            double env = layer.attack > 0 ? std::min(1.0, t / layer.attack) : 1.0;
            // Attack and decay both count from the layer's start and multiply, so the fall is
            // already under way during the rise. After one decay time the factor is about 0.37.
            if (layer.decay > 0) env *= std::exp(-t / layer.decay);
            // At 44100 Hz the fade covers 176 samples: the first is scaled by 175/176 and the last
            // by 0. A layer shorter than that fades over its whole length, and an empty one never
            // enters the loop, so the divisor is not 0 here.
            if (end - i <= fadeOut) env *= static_cast<double>(end - i - 1) / fadeOut;
            pcm.samples[i] += static_cast<float>(s * env * layer.gain);
        }
    }
    normalise(pcm, effect.peak);
    return pcm;
}

}  // namespace sfxgen
