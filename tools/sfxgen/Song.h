#pragma once
// A looping music track: instruments, patterns of step tokens, and an order
// of patterns. It renders circularly (tails of the last notes wrap onto the
// start), so the loop joins itself in phrase and in waveform.
#include "Wav.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sfxgen {

enum class Voice { Sine, Square, Saw, Triangle, Noise, Kick, Snare, Hat };

struct Instrument {
    std::string name;
    Voice voice = Voice::Sine;
    double gain = 0.3;
    double attack = 0.005, decay = 0.2, sustain = 0.7, release = 0.08;
    double lowpass = 0.0;   ///< Hz; 0 means no filter
    double highpass = 0.0;  ///< Hz; 0 means none. Thins a bass to the harmonics a small speaker plays
    double resonance = 0.0;
    double envAmount = 0.0;  ///< cutoff rises by this factor at each note's start
    double detune = 0.0;     ///< cents between the two oscillators; 0 uses one
    double spread = 0.0;     ///< stereo distance of the two oscillators
    double pan = 0.0;
    double vibratoRate = 0.0, vibratoDepth = 0.0;
};

struct NoteEvent {
    std::size_t instrument = 0;
    std::size_t step = 0;
    std::size_t length = 1;         ///< steps, including held ones
    std::vector<double> semitones;  ///< from A4; empty for a drum hit
};

struct Song {
    double tempo = 120.0;
    int stepsPerBeat = 4;
    std::uint32_t seed = 1;
    double fade = 0.012;
    double echoTime = 0.0, echoFeedback = 0.0, echoMix = 0.0;
    double peak = 0.85;
    std::vector<Instrument> instruments;
    std::vector<NoteEvent> events;
    std::size_t totalSteps = 0;

    double stepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
};

std::optional<Song> parseSong(std::string_view text, std::string& error);
Pcm renderSong(const Song& song, int rate = 44100);

/// Semitones from A4 of a note name such as "a4", "c#3" or "bb2".
std::optional<double> noteSemitones(const std::string& name);

}  // namespace sfxgen
