#pragma once
// The command line of the Skyrend binary, parsed without side effects so it can be tested.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace sky {

struct ScreenshotRequest {
    int frame = 0;  ///< taken after this frame (0 is the first) has been drawn
    std::string path;
};

struct RunOptions {
    bool help = false;
    bool headless = false;
    bool noRender = false;
    bool autoplay = false;
    bool realAudio = false;  ///< `--audio`: a real device even when headless
    std::string scene;
    std::optional<int> frames;  ///< from `--frames` or `--seconds` (60 frames a second)
    std::optional<uint32_t> seed;
    std::string profileDir;
    std::string resources;
    std::string replay;
    std::string record;
    std::string dumpState;
    std::vector<ScreenshotRequest> screenshots;
    std::optional<int> readyFd;           ///< `--ready-fd`: told once the first frame is drawn
    std::optional<LogPriority> logLevel;  ///< `--log-level`: the lowest priority shown on stderr
    int windowWidth = 0;                  ///< `--window WxH`; 0 when not given
    int windowHeight = 0;
};

struct RunOptionsResult {
    RunOptions options;
    std::string error;  ///< empty on success; otherwise the reason, ready for stderr
    bool ok() const { return error.empty(); }
};

RunOptionsResult parseRunOptions(const std::vector<std::string>& args);
RunOptionsResult parseRunOptions(int argc, char** argv);

/// One command-line option. `value` names its argument (empty for a switch); `help` may hold
/// line breaks. The table is the one source of the parser, `--help` and the man page.
struct RunOption {
    std::string name;
    std::string alias;
    std::string value;
    std::string help;
    std::function<std::string(RunOptions&, const std::string&)> apply;  ///< returns an error or ""
    bool takesValue() const { return !value.empty(); }
};

const std::vector<RunOption>& runOptionTable();

inline constexpr const char* kRunOptionsSummary = "Runs Skyrend in a window, or without one with --headless";
inline constexpr const char* kRunOptionsExitStatus =
    "Exit status: 0 on a clean run; 1 on a bad option, a bad replay line, or an engine error. A headless "
    "run stopped by SIGINT or SIGTERM saves and shuts down, then ends by that signal (status 130 or 143 "
    "in a shell).";

/// The `--help` text.
std::string runOptionsHelp(const std::string& program);

}  // namespace sky
