/*
 * Converts input recordings between text and events, in both directions. loadReplay() checks size
 * and line length and hands the text to parseReplay(), which tries each line as a header, then a
 * checkpoint, then an event, and sorts the results by frame for ReplayCursor to hand out.
 * ReplayWriter goes the other way and writes one formatted line at a time. Both directions share
 * the key name tables, so a name added there is both read and written. The first bad line fails
 * the whole text with its number.
 */
#include "engine/platform/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/KeyCode.h"

namespace sky {
namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be a number: "12x" stops at the x and fails, as does "+5", since from_chars
// takes no plus sign.
bool toInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// from_chars also reads "inf" and "nan", so isfinite() keeps them out of coordinates.
bool toFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool toUnsigned(const std::string& s, uint64_t& out, int base = 10) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

const std::pair<const char*, int> kNamedKeys[] = {
    {"left", KeyCode::Left}, {"right", KeyCode::Right}, {"up", KeyCode::Up},
    {"down", KeyCode::Down}, {"enter", KeyCode::Enter}, {"space", KeyCode::Space},
};
const std::pair<const char*, int> kPadButtons[] = {
    {"a", KeyCode::PadA},       {"b", KeyCode::PadB},         {"x", KeyCode::PadX},
    {"y", KeyCode::PadY},       {"start", KeyCode::PadStart}, {"up", KeyCode::PadUp},
    {"down", KeyCode::PadDown}, {"left", KeyCode::PadLeft},   {"right", KeyCode::PadRight},
};

// Looks the name up in the table for its device; only keys fall back to a single lower-case letter
// or digit, whose code is the character itself. So 'pad a' gives KeyCode::PadA while 'key a' gives
// the letter's own code.
bool keyCodeFor(const std::string& name, bool pad, int& code) {
    auto find = [&](const auto& table) {
        for (const auto& [text, c] : table)
            if (name == text) {
                code = c;
                return true;
            }
        return false;
    };
    if (pad ? find(kPadButtons) : find(kNamedKeys)) return true;
    if (pad || name.size() != 1) return false;
    char ch = name[0];
    if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
        code = ch;
        return true;
    }
    return false;
}

// Returns the reason a line is bad, or empty.
std::string parseLine(const std::vector<std::string>& w, ReplayEvent& e, int version) {
    if (!toInt(w[0], e.frame) || e.frame < 0) return "expected a frame number >= 0, got '" + w[0] + "'";
    if (w.size() < 2) return "missing the event after the frame number";
    const std::string& verb = w[1];
    if (verb == "down" || verb == "move" || verb == "up") {
        e.type = verb == "down"   ? ReplayEvent::Type::Down
                 : verb == "move" ? ReplayEvent::Type::Move
                                  : ReplayEvent::Type::Up;
        if (w.size() != 4) return "'" + verb + "' needs X and Y";
        if (!toFloat(w[2], e.x) || !toFloat(w[3], e.y)) return "bad coordinates '" + w[2] + " " + w[3] + "'";
        return {};
    }
    // Three words with the frame number, such as '12 key back', are read in any version; '12 key
    // down left' has four and goes on to the part for version 2.
    if (verb == "key" && w.size() == 3) {
        if (w[2] != "back") return "'key' needs 'back' or 'down|up NAME'";
        e.type = ReplayEvent::Type::KeyBack;
        return {};
    }
    if (verb == "dialog") {
        if (w.size() != 3 || (w[2] != "confirm" && w[2] != "cancel"))
            return "'dialog' needs 'confirm' or 'cancel'";
        e.type = w[2] == "confirm" ? ReplayEvent::Type::DialogConfirm : ReplayEvent::Type::DialogCancel;
        return {};
    }
    // Everything below needs version 2, so this test has to stay between the two groups of verbs.
    if (version < 2)
        return "unknown event '" + verb + "' (add the line 'version 2' for recorded keys, pads and windows)";
    if (verb == "key" || verb == "pad") {
        bool pad = verb == "pad";
        if (pad && w.size() == 5 && w[2] == "stick") {
            e.type = ReplayEvent::Type::PadStick;
            if (!toFloat(w[3], e.x) || !toFloat(w[4], e.y) || std::fabs(e.x) > 1 || std::fabs(e.y) > 1)
                return "'pad stick' needs X and Y from -1 to 1";
            return {};
        }
        if (w.size() != 4 || (w[2] != "down" && w[2] != "up"))
            return "'" + verb + "' needs 'down NAME' or 'up NAME'";
        if (!keyCodeFor(w[3], pad, e.code))
            return "unknown " + std::string(pad ? "pad button" : "key") + " '" + w[3] + "'";
        e.type = w[2] == "down" ? ReplayEvent::Type::KeyDown : ReplayEvent::Type::KeyUp;
        return {};
    }
    if (verb == "background" || verb == "foreground" || verb == "autopause") {
        if (w.size() != 2) return "'" + verb + "' takes nothing after it";
        e.type = verb == "background"   ? ReplayEvent::Type::Background
                 : verb == "foreground" ? ReplayEvent::Type::Foreground
                                        : ReplayEvent::Type::AutoPause;
        return {};
    }
    if (verb == "resize") {
        int width = 0, height = 0;
        if (w.size() != 4 || !toInt(w[2], width) || !toInt(w[3], height) || width < 1 || height < 1 ||
            width > 16384 || height > 16384)
            return "'resize' needs a width and a height from 1 to 16384";
        e.type = ReplayEvent::Type::Resize;
        // The size travels in the float coordinates; whole numbers up to 16384 fit a float
        // exactly, so FrameDriver gets them back unchanged with int().
        e.x = float(width);
        e.y = float(height);
        return {};
    }
    return "unknown event '" + verb + "'";
}

// "version N", "seed N", "scene NAME", "autoplay"; false when the line is none of these.
bool parseHeader(const std::vector<std::string>& w, ReplayParseResult& r, std::string& why) {
    // True means the line is a header, good or bad; a fault is told only through `why`. A refused
    // version may already be stored by then, but the caller throws that result away.
    if (w[0] == "version") {
        if (w.size() != 2 || !toInt(w[1], r.version) || r.version < 1)
            why = "'version' needs a whole number >= 1";
        else if (r.version > kReplayVersion)
            why = "version " + w[1] + " is newer than this build reads (" + std::to_string(kReplayVersion) +
                  ")";
        return true;
    }
    if (w[0] == "seed") {
        uint64_t seed = 0;
        if (w.size() != 2 || !toUnsigned(w[1], seed) || seed > 0xffffffffu)
            why = "'seed' needs a whole number from 0 to 4294967295";
        else
            r.seed = uint32_t(seed);
        return true;
    }
    if (w[0] == "scene") {
        if (w.size() != 2)
            why = "'scene' needs one name";
        else
            r.scene = w[1];
        return true;
    }
    if (w[0] == "autoplay") {
        if (w.size() != 1)
            why = "'autoplay' takes nothing after it";
        else
            r.autoplay = true;
        return true;
    }
    return false;
}

// "FRAME check HASH DRAWS"; false when the line is not a check.
bool parseCheck(const std::vector<std::string>& w, int version, ReplayCheck& c, std::string& why) {
    if (w.size() < 2 || w[1] != "check") return false;
    if (version < 2)
        why = "unknown event 'check' (add the line 'version 2')";
    else if (w.size() != 4 || !toInt(w[0], c.frame) || c.frame < 0 || !toUnsigned(w[2], c.hash, 16) ||
             !toUnsigned(w[3], c.draws))
        why = "'check' needs FRAME check HASH DRAWS (hash in hexadecimal)";
    return true;
}

std::string formatFloat(float v) {
    // The shortest text that reads back as the same float, so a replayed touch lands where the
    // recorded one did; 32 bytes is more than a float needs.
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

// "key left" + "down" -> "key down left".
std::string keyLine(int code, const char* direction) {
    std::string name = replayKeyName(code);
    auto space = name.find(' ');
    // No space means an empty name, a code in no table. ReplayWriter::write() drops such keys
    // before they get here.
    if (space == std::string::npos) return "key " + std::string(direction) + " " + std::to_string(code);
    return name.substr(0, space) + " " + direction + name.substr(space);
}

}  // namespace

ReplayParseResult parseReplay(const std::string& text) {
    ReplayParseResult result;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Cut before the words are split, so a comment may follow an event, and a line with only a
        // comment counts as empty.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto words = splitWords(line);
        if (words.empty()) continue;
        std::string why;
        ReplayEvent e;
        e.line = number;
        ReplayCheck check;
        check.line = number;
        // Taken before this line is added, and it counts checkpoints as well as events: a version
        // or seed after either is refused, since earlier lines were already read under the old
        // header.
        bool seenEvent = !result.events.empty() || !result.checks.empty();
        if (parseHeader(words, result, why)) {
            if (why.empty() && seenEvent) why = "'" + words[0] + "' must come before the first event";
        } else if (parseCheck(words, result.version, check, why)) {
            if (why.empty()) result.checks.push_back(check);
        } else {
            why = parseLine(words, e, result.version);
            if (why.empty()) result.events.push_back(e);
        }
        if (!why.empty()) {
            // A fresh result, so the caller gets the error alone and no half-read events.
            ReplayParseResult failed;
            failed.error = "line " + std::to_string(number) + ": " + why;
            return failed;
        }
    }
    // Stable, because events of one frame must keep their order in the file: a down and an up both
    // at frame 30 would make no tap the other way round. ReplayCursor::take() needs the frames
    // ascending.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
    std::stable_sort(result.checks.begin(), result.checks.end(),
                     [](const ReplayCheck& a, const ReplayCheck& b) { return a.frame < b.frame; });
    return result;
}

ReplayParseResult loadReplay(const std::string& path) {
    // Far above any recording (ten hours of drags are a few tens of megabytes), far below what
    // a device or a wrong path would feed without end.
    constexpr std::size_t kMaxBytes = 64u << 20;
    constexpr std::size_t kMaxLine = 4096;
    ReplayParseResult r;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        r.error = "the replay file '" + path + "' is a directory";
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = "cannot open the replay file '" + path + "'";
        return r;
    }
    std::string text;
    char chunk[1 << 16];
    // The last read is usually short and sets the stream's fail state, but gcount() still counts
    // its bytes; the next read gives 0 and ends the loop. The text can pass the limit by one chunk
    // at most before the loop stops.
    while (text.size() <= kMaxBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes) {
        r.error = "the replay file '" + path + "' is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return r;
    }
    std::size_t start = 0;
    for (int number = 1; start <= text.size(); ++number) {
        // A last line without a newline ends at the text's size, since npos is capped: for
        // "ab\ncd" the lines end at 2 and 5, and start = 6 then ends the loop.
        std::size_t end = std::min(text.find('\n', start), text.size());
        if (end - start > kMaxLine) {
            r.error = "line " + std::to_string(number) + ": longer than " + std::to_string(kMaxLine) +
                      " characters";
            return r;
        }
        start = end + 1;
    }
    return parseReplay(text);
}

std::string formatReplayEvent(const ReplayEvent& e) {
    std::string frame = std::to_string(e.frame);
    switch (e.type) {
        case ReplayEvent::Type::Down:
            return frame + " down " + formatFloat(e.x) + " " + formatFloat(e.y);
        case ReplayEvent::Type::Move:
            return frame + " move " + formatFloat(e.x) + " " + formatFloat(e.y);
        case ReplayEvent::Type::Up:
            return frame + " up " + formatFloat(e.x) + " " + formatFloat(e.y);
        case ReplayEvent::Type::KeyBack:
            return frame + " key back";
        case ReplayEvent::Type::DialogConfirm:
            return frame + " dialog confirm";
        case ReplayEvent::Type::DialogCancel:
            return frame + " dialog cancel";
        case ReplayEvent::Type::KeyDown:
            return frame + " " + keyLine(e.code, "down");
        case ReplayEvent::Type::KeyUp:
            return frame + " " + keyLine(e.code, "up");
        case ReplayEvent::Type::PadStick:
            return frame + " pad stick " + formatFloat(e.x) + " " + formatFloat(e.y);
        case ReplayEvent::Type::Background:
            return frame + " background";
        case ReplayEvent::Type::Foreground:
            return frame + " foreground";
        case ReplayEvent::Type::AutoPause:
            return frame + " autopause";
        case ReplayEvent::Type::Resize:
            return frame + " resize " + std::to_string(int(e.x)) + " " + std::to_string(int(e.y));
    }
    return frame;
}

std::string formatReplayCheck(const ReplayCheck& c) {
    // Sixteen digits and the terminator. Hexadecimal without a prefix, as parseCheck() reads it in
    // base 16, where from_chars takes no "0x".
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(c.hash));
    return std::to_string(c.frame) + " check " + hash + " " + std::to_string(c.draws);
}

std::string replayKeyName(int code) {
    // The device word comes first, 'pad a' or 'key left', and keyLine() splits at that space.
    // Empty for a code without a name, which could not be read back.
    for (const auto& [text, c] : kPadButtons)
        if (c == code) return std::string("pad ") + text;
    for (const auto& [text, c] : kNamedKeys)
        if (c == code) return std::string("key ") + text;
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) return std::string("key ") + char(code);
    return {};
}

std::vector<ReplayEvent> ReplayCursor::take(int frame) {
    // Each event is handed out once. Testing with <= rather than == means an event whose frame was
    // skipped still comes out at the next call and does not block those behind it.
    std::vector<ReplayEvent> out;
    while (_next < _events.size() && _events[_next].frame <= frame) out.push_back(_events[_next++]);
    return out;
}

ReplayWriter::~ReplayWriter() { close(); }

bool ReplayWriter::open(const std::string& path, std::optional<uint32_t> seed, const std::string& scene,
                        bool autoplay) {
    // Ends an earlier recording first, so one writer can be opened again without leaking its file.
    close();
    _file = std::fopen(path.c_str(), "w");
    if (!_file) return false;
    // Has to precede the events: the parser refuses a header after one, and refuses pads, windows
    // and checkpoints below version 2.
    line("version " + std::to_string(kReplayVersion));
    line("# Skyrend input recording; --replay plays it back");
    if (seed) line("seed " + std::to_string(*seed));
    if (!scene.empty()) line("scene " + scene);
    if (autoplay) line("autoplay");
    return true;
}

void ReplayWriter::write(const ReplayEvent& event) {
    if (event.type == ReplayEvent::Type::KeyDown || event.type == ReplayEvent::Type::KeyUp)
        if (replayKeyName(event.code).empty()) return;  // a key the game has no use for
    line(formatReplayEvent(event));
}

void ReplayWriter::write(const ReplayCheck& check) { line(formatReplayCheck(check)); }

void ReplayWriter::line(const std::string& text) {
    // Without an open file each write is dropped silently.
    if (!_file) return;
    std::fprintf(_file, "%s\n", text.c_str());
    // Flushed line by line, so what was recorded up to a crash is already out of the process.
    std::fflush(_file);
}

void ReplayWriter::close() {
    // The null pointer makes a second call, such as the destructor's after an explicit close, do
    // nothing.
    if (_file) std::fclose(_file);
    _file = nullptr;
}

}  // namespace sky
