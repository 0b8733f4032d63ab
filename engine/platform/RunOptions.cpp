#include "engine/platform/RunOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace sky {
namespace {

constexpr double kFramesPerSecond = 60.0;

template <typename T>
bool parseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseWindow(const std::string& text, int& w, int& h)
{
    auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}

bool parseScreenshot(const std::string& text, ScreenshotRequest& out)
{
    auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size())
        return false;
    out.path = text.substr(colon + 1);
    return parseNumber(text.substr(0, colon), out.frame) && out.frame >= 0;
}

using Handler = std::function<std::string(RunOptions&, const std::string&)>;

struct OptionRule {
    bool takesValue;
    Handler apply;
};

const std::map<std::string, OptionRule>& optionTable()
{
    static const std::map<std::string, OptionRule> table = {
        {"--help", {false, [](RunOptions& o, const std::string&) { o.help = true; return std::string(); }}},
        {"-h", {false, [](RunOptions& o, const std::string&) { o.help = true; return std::string(); }}},
        {"--headless", {false, [](RunOptions& o, const std::string&) { o.headless = true; return std::string(); }}},
        {"--no-render", {false, [](RunOptions& o, const std::string&) { o.noRender = true; return std::string(); }}},
        {"--autoplay", {false, [](RunOptions& o, const std::string&) { o.autoplay = true; return std::string(); }}},
        {"--audio", {false, [](RunOptions& o, const std::string&) { o.realAudio = true; return std::string(); }}},
        {"--scene", {true, [](RunOptions& o, const std::string& v) {
             o.scene = v;
             return v.empty() ? std::string("--scene needs a scene name") : std::string();
         }}},
        {"--frames", {true, [](RunOptions& o, const std::string& v) {
             int n = 0;
             if (!parseNumber(v, n) || n < 0)
                 return "--frames needs a whole number >= 0, got '" + v + "'";
             if (o.frames)
                 return std::string("give --frames or --seconds once");
             o.frames = n;
             return std::string();
         }}},
        {"--seconds", {true, [](RunOptions& o, const std::string& v) {
             double s = 0;
             if (!parseNumber(v, s) || !std::isfinite(s) || s < 0 || s > 1e7)
                 return "--seconds needs a number >= 0, got '" + v + "'";
             if (o.frames)
                 return std::string("give --frames or --seconds once");
             o.frames = static_cast<int>(std::lround(s * kFramesPerSecond));
             return std::string();
         }}},
        {"--seed", {true, [](RunOptions& o, const std::string& v) {
             uint32_t n = 0;
             if (!parseNumber(v, n))
                 return "--seed needs a whole number from 0 to 4294967295, got '" + v + "'";
             o.seed = n;
             return std::string();
         }}},
        {"--profile-dir", {true, [](RunOptions& o, const std::string& v) { o.profileDir = v; return std::string(); }}},
        {"--resources", {true, [](RunOptions& o, const std::string& v) { o.resources = v; return std::string(); }}},
        {"--replay", {true, [](RunOptions& o, const std::string& v) { o.replay = v; return std::string(); }}},
        {"--record", {true, [](RunOptions& o, const std::string& v) { o.record = v; return std::string(); }}},
        {"--dump-state", {true, [](RunOptions& o, const std::string& v) { o.dumpState = v; return std::string(); }}},
        {"--screenshot", {true, [](RunOptions& o, const std::string& v) {
             ScreenshotRequest r;
             if (!parseScreenshot(v, r))
                 return "--screenshot needs FRAME:PATH, got '" + v + "'";
             o.screenshots.push_back(r);
             return std::string();
         }}},
        {"--ready-fd", {true, [](RunOptions& o, const std::string& v) {
             int fd = 0;
             if (!parseNumber(v, fd) || fd < 0)
                 return "--ready-fd needs a file descriptor number >= 0, got '" + v + "'";
             o.readyFd = fd;
             return std::string();
         }}},
        {"--window", {true, [](RunOptions& o, const std::string& v) {
             if (!parseWindow(v, o.windowWidth, o.windowHeight))
                 return "--window needs WIDTHxHEIGHT, got '" + v + "'";
             return std::string();
         }}},
    };
    return table;
}

// Combinations that cannot do what they ask.
std::string checkCombination(const RunOptions& o)
{
    if (o.noRender && !o.headless)
        return "--no-render works with --headless only";
    if (o.noRender && !o.screenshots.empty())
        return "--screenshot needs drawing; drop --no-render";
    if (o.headless && !o.record.empty())
        return "--record records the desktop mouse and keys; it does not work with --headless";
    if (!o.replay.empty() && !o.record.empty())
        return "--replay and --record cannot be used together";
    for (const auto& s : o.screenshots)
        if (o.frames && s.frame >= *o.frames)
            return "--screenshot frame " + std::to_string(s.frame) + " is past the last frame (" +
                   std::to_string(*o.frames - 1) + ")";
    return {};
}

}  // namespace

RunOptionsResult parseRunOptions(const std::vector<std::string>& args)
{
    RunOptionsResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        auto it = optionTable().find(name);
        if (it == optionTable().end()) {
            result.error = "unknown option '" + args[i] + "' (see --help)";
            return result;
        }
        if (it->second.takesValue && !value) {
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value (see --help)";
                return result;
            }
            value = args[++i];
        } else if (!it->second.takesValue && value) {
            result.error = name + " takes no value";
            return result;
        }
        result.error = it->second.apply(result.options, value.value_or(""));
        if (!result.ok())
            return result;
    }
    if (!result.options.help)
        result.error = checkCombination(result.options);
    return result;
}

RunOptionsResult parseRunOptions(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parseRunOptions(args);
}

std::string runOptionsHelp(const std::string& program)
{
    return "Usage: " + program + " [options]\n"
           "\n"
           "Runs Skyrend in a window, or without one with --headless.\n"
           "\n"
           "  --headless            no window: offscreen software drawing, 1/60 s a frame, as fast as possible\n"
           "  --no-render           with --headless: draw nothing at all\n"
           "  --scene NAME          start in the named scene ('demo' is the engine's showcase)\n"
           "  --frames N            stop after N frames (default: run until the game ends)\n"
           "  --seconds S           stop after S seconds of game time (60 frames a second)\n"
           "  --seed N              use N as the game's random seed, so runs repeat exactly\n"
           "  --profile-dir DIR     keep the player profile in DIR\n"
           "  --resources DIR       load pictures, sounds and data from DIR\n"
           "  --replay FILE         play input from FILE, one event a line:\n"
           "                          FRAME down X Y | FRAME move X Y | FRAME up X Y   (design units, origin bottom left)\n"
           "                          FRAME key back | FRAME dialog confirm|cancel     ('#' starts a comment)\n"
           "  --record FILE         desktop: write the mouse and keys to FILE in the replay format\n"
           "  --screenshot F:PATH   write frame F (0 is the first) to the PNG file PATH; repeatable\n"
           "  --dump-state PATH     at the end, write {frame, tree, game} as JSON to PATH\n"
           "  --autoplay            let the game play itself\n"
           "  --audio               with --headless: play sound on the real device instead of recording it\n"
           "  --ready-fd N          write the line 'ready' to file descriptor N once the first frame is drawn,\n"
           "                        then 'shown' once a frame has every picture in it\n"
           "  --window WxH          start size of the window (desktop) or the frame size (headless)\n"
           "  --help, -h            show this text\n"
           "\n"
           "Exit status: 0 on a clean run; 1 on a bad option, a bad replay line, or an engine error.\n";
}

}  // namespace sky
