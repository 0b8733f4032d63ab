#pragma once
// The command line of the Skyrend binary, parsed without side effects so it can be tested.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace sky {

struct ScreenshotRequest {
    int frame = 0;      ///< taken after this frame (0 is the first) has been drawn
    std::string path;
};

struct RunOptions {
    bool help = false;
    bool headless = false;
    bool noRender = false;
    bool autoplay = false;
    bool realAudio = false;          ///< `--audio`: a real device even when headless
    std::string scene;
    std::optional<int> frames;       ///< from `--frames` or `--seconds` (60 frames a second)
    std::optional<uint32_t> seed;
    std::string profileDir;
    std::string resources;
    std::string replay;
    std::string record;
    std::string dumpState;
    std::vector<ScreenshotRequest> screenshots;
    std::optional<int> readyFd;      ///< `--ready-fd`: told once the first frame is drawn
    std::optional<LogPriority> logLevel;  ///< `--log-level`: the lowest priority shown on stderr
    int windowWidth = 0;             ///< `--window WxH`; 0 when not given
    int windowHeight = 0;
};

struct RunOptionsResult {
    RunOptions options;
    std::string error;  ///< empty on success; otherwise the reason, ready for stderr
    bool ok() const { return error.empty(); }
};

RunOptionsResult parseRunOptions(const std::vector<std::string>& args);
RunOptionsResult parseRunOptions(int argc, char** argv);

/// The `--help` text.
std::string runOptionsHelp(const std::string& program);

}  // namespace sky
