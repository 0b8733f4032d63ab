/*
 * Turns the command line into a RunOptions value or a single error text. A static table pairs each
 * option's spelling and help with a lambda that checks the argument and stores it; parseRunOptions
 * looks up each argument there, calls the lambda and stops at the first error. Rules that span
 * several options run after the loop, when everything is stored, so they do not depend on the
 * order in which options were typed. The help text is built from the same table, so a new row is
 * parsed and documented together.
 */
#include "engine/platform/RunOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

namespace sky {
namespace {

constexpr double kFramesPerSecond = 60.0;

template <typename T>
bool parseNumber(const std::string& text, T& out) {
    // from_chars stops at the first character it cannot use, so the test on ptr makes the whole
    // text count: "12x" is refused although 12 was read. Leading spaces and a plus sign are
    // refused too, and a value too large for T comes back as an error instead of wrapping.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3" is not
// a whole number. w and h may already be written when this returns false, so callers must not use
// them then.
bool parseWindow(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}

// Splits at the first colon, so the path may hold more of them: "0:a:b.png" is frame 0 and path
// "a:b.png". An empty path is refused.
bool parseScreenshot(const std::string& text, ScreenshotRequest& out) {
    auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) return false;
    out.path = text.substr(colon + 1);
    return parseNumber(text.substr(0, colon), out.frame) && out.frame >= 0;
}

// Gives success the same std::string type as the error returns; a lambda without a declared return
// type cannot deduce one from a bare {}.
std::string none() { return {}; }

// One row per option: the parser, --help and the man page all read this table.
const std::vector<RunOption>& table() {
    // Built on the first call and kept until the program ends, so the row pointers handed out by
    // findOption stay valid.
    static const std::vector<RunOption> rows = {
        {"--headless", "", "", "no window: offscreen software drawing, 1/60 s a frame, as fast as possible",
         [](RunOptions& o, const std::string&) {
             o.headless = true;
             return none();
         }},
        {"--no-render", "", "", "with --headless: draw nothing at all",
         [](RunOptions& o, const std::string&) {
             o.noRender = true;
             return none();
         }},
        {"--scene", "", "NAME", "start in the named scene ('demo' is the engine's showcase)",
         [](RunOptions& o, const std::string& v) {
             o.scene = v;
             return v.empty() ? std::string("--scene needs a scene name") : none();
         }},
        {"--frames", "", "N", "stop after N frames (default: run until the game ends)",
         [](RunOptions& o, const std::string& v) {
             int n = 0;
             if (!parseNumber(v, n) || n < 0) return "--frames needs a whole number >= 0, got '" + v + "'";
             // --seconds fills the same field, so whichever of the two comes second is refused, as
             // is a repeat of the same one.
             if (o.frames) return std::string("give --frames or --seconds once");
             o.frames = n;
             return none();
         }},
        {"--seconds", "", "S", "stop after S seconds of game time (60 frames a second)",
         [](RunOptions& o, const std::string& v) {
             double s = 0;
             // from_chars reads "inf" and "nan" as valid doubles, hence the isfinite test. The
             // upper bound keeps the product in int range: 1e7 seconds are 600,000,000 frames.
             if (!parseNumber(v, s) || !std::isfinite(s) || s < 0 || s > 1e7)
                 return "--seconds needs a number >= 0, got '" + v + "'";
             if (o.frames) return std::string("give --frames or --seconds once");
             // Rounds to the nearest frame: 0.02 s is 1.2 frames and becomes 1.
             o.frames = static_cast<int>(std::lround(s * kFramesPerSecond));
             return none();
         }},
        {"--seed", "", "N", "use N as the game's random seed, so runs repeat exactly",
         [](RunOptions& o, const std::string& v) {
             uint32_t n = 0;
             // The unsigned type does the range check: a minus sign or a number above 4294967295
             // makes the parse fail.
             if (!parseNumber(v, n))
                 return "--seed needs a whole number from 0 to 4294967295, got '" + v + "'";
             o.seed = n;
             return none();
         }},
        {"--profile-dir", "", "DIR", "keep the player profile in DIR",
         [](RunOptions& o, const std::string& v) {
             o.profileDir = v;
             return none();
         }},
        {"--resources", "", "DIR",
         "load pictures, sounds and data from DIR (default: the installed data folder, or the build's)",
         [](RunOptions& o, const std::string& v) {
             o.resources = v;
             return none();
         }},
        {"--replay", "", "FILE",
         "play input from FILE, one event a line:\n"
         "FRAME down X Y | FRAME move X Y | FRAME up X Y   (design units, origin bottom left)\n"
         "FRAME key back | FRAME dialog confirm|cancel     ('#' starts a comment)\n"
         "recordings ('version 2') add seed, scene, autoplay, key, pad, focus, resize and\n"
         "check lines; their seed and scene are used unless --seed or --scene is given,\n"
         "and a recording of the bot's flight flies the bot again",
         [](RunOptions& o, const std::string& v) {
             o.replay = v;
             return none();
         }},
        {"--record", "", "FILE",
         "desktop: write the mouse, keys, pad and window to FILE in the replay format,\n"
         "with the seed and a checkpoint every second; with --replay: write that replay again",
         [](RunOptions& o, const std::string& v) {
             o.record = v;
             return none();
         }},
        {"--screenshot", "", "F:PATH", "write frame F (0 is the first) to the PNG file PATH; repeatable",
         [](RunOptions& o, const std::string& v) {
             // Parsed into a local first, so a bad request adds nothing to the list.
             ScreenshotRequest r;
             if (!parseScreenshot(v, r)) return "--screenshot needs FRAME:PATH, got '" + v + "'";
             o.screenshots.push_back(r);
             return none();
         }},
        {"--dump-state", "", "PATH", "at the end, write {frame, tree, game} as JSON to PATH",
         [](RunOptions& o, const std::string& v) {
             o.dumpState = v;
             return none();
         }},
        {"--autoplay", "", "", "let the game play itself",
         [](RunOptions& o, const std::string&) {
             o.autoplay = true;
             return none();
         }},
        {"--audio", "", "", "with --headless: play sound on the real device instead of recording it",
         [](RunOptions& o, const std::string&) {
             o.realAudio = true;
             return none();
         }},
        {"--ready-fd", "", "N",
         "write the line 'ready' to file descriptor N once the first frame is drawn,\n"
         "then 'shown' once a frame has every picture in it",
         [](RunOptions& o, const std::string& v) {
             int fd = 0;
             if (!parseNumber(v, fd) || fd < 0)
                 return "--ready-fd needs a file descriptor number >= 0, got '" + v + "'";
             o.readyFd = fd;
             return none();
         }},
        {"--log-level", "", "LEVEL",
         "lowest log lines shown on stderr: verbose, debug, info (release default), warn, error",
         [](RunOptions& o, const std::string& v) {
             LogPriority p;
             if (!parseLogPriority(v, p))
                 return "--log-level needs verbose, debug, info, warn or error, got '" + v + "'";
             o.logLevel = p;
             return none();
         }},
        {"--window", "", "WxH", "start size of the window (desktop) or the frame size (headless)",
         [](RunOptions& o, const std::string& v) {
             if (!parseWindow(v, o.windowWidth, o.windowHeight))
                 return "--window needs WIDTHxHEIGHT, got '" + v + "'";
             return none();
         }},
        {"--help", "-h", "", "show this text",
         [](RunOptions& o, const std::string&) {
             o.help = true;
             return none();
         }},
    };
    return rows;
}

// The alias test skips rows without one; otherwise an empty argument would match the first such
// row.
const RunOption* findOption(const std::string& name) {
    for (const RunOption& row : table())
        if (name == row.name || (!row.alias.empty() && name == row.alias)) return &row;
    return nullptr;
}

// Combinations that cannot do what they ask.
std::string checkCombination(const RunOptions& o) {
    // This comes first, so the next check can take --no-render to mean a headless run.
    if (o.noRender && !o.headless) return "--no-render works with --headless only";
    if (o.noRender && !o.screenshots.empty()) return "--screenshot needs drawing; drop --no-render";
    if (o.headless && !o.record.empty() && o.replay.empty())
        return "--record records the desktop mouse, keys and pad; with --headless it needs --replay (to "
               "write "
               "that replay again, checkpoints included)";
    // Without the first test a plain run would fail here, as both names are empty and so equal.
    if (!o.replay.empty() && o.replay == o.record) return "--replay and --record cannot name the same file";
    // Frames count from 0, so --frames 10 ends with frame 9 and a screenshot of frame 10 would
    // never be taken. Without a frame limit any frame number is accepted.
    for (const auto& s : o.screenshots)
        if (o.frames && s.frame >= *o.frames)
            return "--screenshot frame " + std::to_string(s.frame) + " is past the last frame (" +
                   std::to_string(*o.frames - 1) + ")";
    return {};
}

}  // namespace

// On an error, options still holds what was stored before it, so check ok() before using them.
RunOptionsResult parseRunOptions(const std::vector<std::string>& args) {
    RunOptionsResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only names starting with "--" are split, and at the first '=': "--record=a=b" gives the
        // value "a=b", while "-h=1" stays whole and is reported as unknown.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const RunOption* option = findOption(name);
        if (!option) {
            result.error = "unknown option '" + args[i] + "' (see --help)";
            return result;
        }
        // "--resources=" counts as a value, though an empty one, so the next argument is not taken
        // for it. That is why value is an optional and not a plain string.
        if (option->takesValue() && !value) {
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value (see --help)";
                return result;
            }
            // Steps i past the value so the loop does not read it as an option. It is taken
            // whatever it looks like, even when it starts with "--".
            value = args[++i];
        } else if (!option->takesValue() && value) {
            result.error = name + " takes no value";
            return result;
        }
        // apply returns an empty string on success, which leaves the result ok; switches get an
        // empty value that they ignore.
        result.error = option->apply(result.options, value.value_or(""));
        if (!result.ok()) return result;
    }
    // Asking for help skips these checks, so "--help --no-render" is still accepted; an error in a
    // single option has already returned above.
    if (!result.options.help) result.error = checkCombination(result.options);
    return result;
}

RunOptionsResult parseRunOptions(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseRunOptions(args);
}

const std::vector<RunOption>& runOptionTable() { return table(); }

std::string runOptionsHelp(const std::string& program) {
    std::string text = "Usage: " + program + " [options]\n\n" + kRunOptionsSummary + ".\n\n";
    for (const RunOption& row : table()) {
        std::string left = "  " + row.name;
        if (!row.alias.empty()) left += ", " + row.alias;
        if (row.takesValue()) left += " " + row.value;
        // Pads the left column to 24 characters, but keeps at least one space before the help when
        // an option is longer than that.
        left.resize(std::max<size_t>(left.size() + 1, 24), ' ');
        // Continuation lines of a long help text line up under its first line.
        std::string help = row.help;
        // The search resumes just after the newline it handled, so each one is indented once
        // although the string grows.
        for (size_t nl = help.find('\n'); nl != std::string::npos; nl = help.find('\n', nl + 1))
            help.insert(nl + 1, std::string(26, ' '));
        text += left + help + "\n";
    }
    return text + "\n" + kRunOptionsExitStatus + "\n";
}

}  // namespace sky
