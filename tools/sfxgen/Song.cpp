/*
 * Reads a song's text into settings, instruments and a list of timed note events. Pattern lines
 * are only collected as tokens at first; once the whole text is read, the order list is walked and
 * each named pattern is written out as events at the running step offset, again for every repeat.
 * Tracks and events refer to instruments by index, so the instrument list may grow but must not be
 * reordered. Events come out pattern by pattern and track by track, so they are not sorted by
 * start step. The first error ends parsing with no song.
 */
#include "Song.h"

#include "Source.h"

#include <map>

namespace sfxgen {
namespace {

std::optional<Voice> voiceNamed(const std::string& name) {
    static const std::map<std::string, Voice> voices{{"sine", Voice::Sine},   {"square", Voice::Square},
                                                     {"saw", Voice::Saw},     {"triangle", Voice::Triangle},
                                                     {"noise", Voice::Noise}, {"kick", Voice::Kick},
                                                     {"snare", Voice::Snare}, {"hat", Voice::Hat}};
    const auto it = voices.find(name);
    return it == voices.end() ? std::nullopt : std::optional(it->second);
}

bool isDrum(Voice v) { return v == Voice::Kick || v == Voice::Snare || v == Voice::Hat; }

bool parseInstrument(const Line& line, Song& song, std::string& error) {
    if (line.words.size() < 3) {
        error = lineError(line.number, "\"instrument NAME VOICE ...\"");
        return false;
    }
    Instrument ins;
    ins.name = line.words[1];
    const auto voice = voiceNamed(line.words[2]);
    if (!voice) {
        error = lineError(line.number, "unknown voice \"" + line.words[2] + "\"");
        return false;
    }
    // Tracks find their instrument by name and take the first match, so a second one of the same
    // name could never be played.
    for (const Instrument& other : song.instruments) {
        if (other.name == ins.name) {
            error = lineError(line.number, "instrument \"" + ins.name + "\" defined twice");
            return false;
        }
    }
    Params p;
    static const std::map<std::string, int> known{
        {"gain", 1},    {"attack", 1},    {"decay", 1},     {"sustain", 1}, {"release", 1},
        {"lowpass", 1}, {"resonance", 1}, {"envamount", 1}, {"detune", 1},  {"spread", 1},
        {"pan", 1},     {"vibrato", 2},   {"highpass", 1}};
    if (!parseParams(line, 3, p, error) || !checkKeys(p, known, line.number, error)) return false;
    ins.voice = *voice;
    ins.gain = param(p, "gain", 0, ins.gain);
    ins.attack = param(p, "attack", 0, ins.attack);
    // Drum voices start from a decay of 0 instead of the instrument's usual default; a decay on
    // the line overrides either.
    ins.decay = param(p, "decay", 0, isDrum(ins.voice) ? 0.0 : ins.decay);
    ins.sustain = param(p, "sustain", 0, ins.sustain);
    ins.release = param(p, "release", 0, ins.release);
    ins.lowpass = param(p, "lowpass", 0, 0.0);
    ins.highpass = param(p, "highpass", 0, 0.0);
    ins.resonance = param(p, "resonance", 0, 0.0);
    ins.envAmount = param(p, "envamount", 0, 0.0);
    ins.detune = param(p, "detune", 0, 0.0);
    ins.spread = param(p, "spread", 0, 0.0);
    ins.pan = param(p, "pan", 0, 0.0);
    ins.vibratoRate = param(p, "vibrato", 0, 0.0);
    ins.vibratoDepth = param(p, "vibrato", 1, 0.0);
    if (ins.attack < 0 || ins.decay < 0 || ins.release < 0 || ins.lowpass < 0 || ins.highpass < 0 ||
        ins.pan < -1 || ins.pan > 1) {
        error = lineError(line.number, "times and cutoff must not be negative, pan within -1..1");
        return false;
    }
    song.instruments.push_back(ins);
    return true;
}

struct Pattern {
    // Keyed by index, so events follow the order in which instruments were declared, not the order
    // of lines inside the pattern.
    std::map<std::size_t, std::vector<std::string>> tracks;  // instrument -> tokens
    // Tokens are interpreted only when the pattern is written out, so errors in them are reported
    // at this line, where the pattern begins.
    int line = 0;
    std::size_t length() const {
        std::size_t n = 0;
        for (const auto& [i, tokens] : tracks) n = std::max(n, tokens.size());
        return n;
    }
};

std::optional<std::size_t> instrumentIndex(const Song& song, const std::string& name) {
    for (std::size_t i = 0; i < song.instruments.size(); ++i)
        if (song.instruments[i].name == name) return i;
    return std::nullopt;
}

// One pattern at `offset`: a track shorter than the pattern repeats, which
// keeps drum lines short.
bool emitPattern(const Pattern& pattern, const std::string& name, std::size_t offset, Song& song,
                 std::string& error) {
    const std::size_t length = pattern.length();
    for (const auto& [instrument, tokens] : pattern.tracks) {
        // With a longest track of 16 steps, a 4-step track plays four times, while a 6-step one is
        // refused because its last repeat would be cut short.
        if (length % tokens.size() != 0) {
            error = lineError(pattern.line, "pattern \"" + name + "\": track \"" +
                                                song.instruments[instrument].name + "\" has " +
                                                std::to_string(tokens.size()) +
                                                " steps, which does not divide " + std::to_string(length));
            return false;
        }
        const bool drum = isDrum(song.instruments[instrument].voice);
        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::size_t open = kNone;  // index: events may reallocate
        for (std::size_t s = 0; s < length; ++s) {
            const std::string& token = tokens[s % tokens.size()];
            if (token == ".") {
                open = kNone;
            } else if (token == "-") {
                // A hold extends the note sounding in the same track, so "c4 - - ." is one event
                // of length 3. Nothing is open at the start of a pattern or after a rest, which
                // means a note cannot be held over from the previous pattern.
                if (open == kNone) {
                    error = lineError(pattern.line, "pattern \"" + name + "\": \"-\" holds nothing");
                    return false;
                }
                ++song.events[open].length;
            } else {
                NoteEvent event{instrument, offset + s, 1, {}};
                if (token != "x") {
                    // Splits a chord at each "+": "a3+c4" gives -12 and -9 in a single event. The
                    // loop also runs when from equals the size, so a trailing "+" leaves an empty
                    // last piece, which is refused as a bad note.
                    for (std::size_t from = 0; from <= token.size();) {
                        const std::size_t plus = std::min(token.find('+', from), token.size());
                        const auto semitones = noteSemitones(token.substr(from, plus - from));
                        if (!semitones) {
                            error = lineError(pattern.line,
                                              "pattern \"" + name + "\": bad note \"" + token + "\"");
                            return false;
                        }
                        event.semitones.push_back(*semitones);
                        from = plus + 1;
                    }
                } else if (!drum) {
                    // An "x" leaves the event without any pitch, which only the drum voices
                    // accept; a drum may still be given a note.
                    error = lineError(pattern.line,
                                      "pattern \"" + name + "\": \"x\" needs a drum voice; give a note");
                    return false;
                }
                song.events.push_back(event);
                open = song.events.size() - 1;
            }
        }
    }
    return true;
}

}  // namespace

// Gives the distance in semitones from a4, the zero point semitoneToHz also uses. Octaves change
// at c, hence the negative offsets below a: "c5" is -9 + 12 = 3, and "bb3" is 2 - 1 - 12 = -11.
// Letters must be lower case, and anything but a letter, an optional accidental and one octave
// digit gives no value.
std::optional<double> noteSemitones(const std::string& name) {
    static const std::map<char, int> fromA{{'c', -9}, {'d', -7}, {'e', -5}, {'f', -4},
                                           {'g', -2}, {'a', 0},  {'b', 2}};
    if (name.size() < 2 || !fromA.count(name[0])) return std::nullopt;
    int semis = fromA.at(name[0]);
    std::size_t i = 1;
    if (name[i] == '#')
        ++semis, ++i;
    else if (name[i] == 'b' && name.size() > 2)
        --semis, ++i;
    // Exactly one character must remain, and that is tested first: for "c#" the index is already
    // at the end, so the digit tests are not reached.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
    return semis + (name[i] - '4') * 12;
}

std::optional<Song> parseSong(std::string_view text, std::string& error) {
    Song song;
    std::map<std::string, Pattern> patterns;
    // Points at the pattern being filled, or is null outside one. Map entries keep their address
    // when others are added, so the pointer stays valid until "end".
    Pattern* current = nullptr;
    std::vector<std::string> order;
    int orderLine = 0;
    for (const Line& line : splitLines(text)) {
        const std::string& head = line.words[0];
        // This comes before the other keywords, so inside a pattern every first word except "end"
        // is taken as an instrument name.
        if (current) {
            if (head == "end") {
                current = nullptr;
                continue;
            }
            const auto instrument = instrumentIndex(song, head);
            if (!instrument) {
                error = lineError(line.number,
                                  "unknown instrument \"" + head + "\" (instruments come before patterns)");
                return std::nullopt;
            }
            // A second line for the same instrument continues its track, so a long part can be
            // spread over several lines.
            auto& tokens = current->tracks[*instrument];
            // Bars are only for the reader: "x . | x ." counts as four steps.
            for (std::size_t i = 1; i < line.words.size(); ++i)
                if (line.words[i] != "|") tokens.push_back(line.words[i]);
            continue;
        }
        if (head == "instrument") {
            if (!parseInstrument(line, song, error)) return std::nullopt;
        } else if (head == "pattern" && line.words.size() == 2) {
            if (patterns.count(line.words[1])) {
                error = lineError(line.number, "pattern \"" + line.words[1] + "\" defined twice");
                return std::nullopt;
            }
            current = &patterns[line.words[1]];
            current->line = line.number;
        } else if (head == "order") {
            // The names are looked up after the last line, so this line may come before the
            // patterns it lists. A later order line replaces an earlier one.
            order.assign(line.words.begin() + 1, line.words.end());
            orderLine = line.number;
        } else {
            Params p;
            // The first word is itself a setting's key here, so parsing starts at word 0, not
            // after a name as it does for instruments.
            Line settings{line.number, line.words};
            static const std::map<std::string, int> known{{"tempo", 1}, {"steps", 1}, {"seed", 1},
                                                          {"fade", 1},  {"echo", 3},  {"peak", 1}};
            if (!parseParams(settings, 0, p, error) || !checkKeys(p, known, line.number, error))
                return std::nullopt;
            // The current values serve as the defaults, so each line changes just the settings it
            // mentions and keeps what earlier lines set.
            song.tempo = param(p, "tempo", 0, song.tempo);
            song.stepsPerBeat = static_cast<int>(param(p, "steps", 0, song.stepsPerBeat));
            song.seed = static_cast<std::uint32_t>(param(p, "seed", 0, song.seed));
            song.fade = param(p, "fade", 0, song.fade);
            song.echoTime = param(p, "echo", 0, song.echoTime);
            song.echoFeedback = param(p, "echo", 1, song.echoFeedback);
            song.echoMix = param(p, "echo", 2, song.echoMix);
            song.peak = std::min(1.0, param(p, "peak", 0, song.peak));
            // The step count was already cut to a whole number, so "steps 0.5" has become 0 and is
            // refused here.
            if (song.tempo <= 0 || song.stepsPerBeat <= 0 || song.echoFeedback >= 1.0 || song.fade < 0) {
                error = lineError(line.number, "tempo and steps must be positive, echo feedback below 1");
                return std::nullopt;
            }
        }
    }
    if (current) {
        error = "pattern without \"end\"";
        return std::nullopt;
    }
    if (order.empty()) {
        error = "no \"order\" line";
        return std::nullopt;
    }
    for (const std::string& name : order) {
        const auto it = patterns.find(name);
        if (it == patterns.end()) {
            error = lineError(orderLine, "unknown pattern \"" + name + "\"");
            return std::nullopt;
        }
        // The offset is the total so far, so the length may be added only afterwards: patterns of
        // 16 and 8 steps start at 0 and 16 and leave a total of 24.
        if (!emitPattern(it->second, name, song.totalSteps, song, error)) return std::nullopt;
        song.totalSteps += it->second.length();
    }
    // A pattern without tracks has length 0 and adds no events, so an order made up only of such
    // patterns ends here.
    if (song.totalSteps == 0) {
        error = "the song has no steps";
        return std::nullopt;
    }
    return song;
}

}  // namespace sfxgen
