#pragma once
// Input scripts: one event a line, "FRAME down|move|up X Y", "FRAME key back",
// "FRAME dialog confirm|cancel"; '#' starts a comment. Frames count from 0; the events of a
// frame are dispatched before that frame runs.
//
// Recordings add (a script without a "version" line is version 1 and may use none of these):
//   version 2                    first line of a recording
//   seed N                       the random seed the run used
//   scene NAME                   the scene the run started in
//   autoplay                     the bot flew (its touches are not recorded, so it must fly again)
//   FRAME key down|up NAME       a key (left, right, up, down, enter, space, a letter or digit)
//   FRAME pad down|up NAME       a pad button (a, b, x, y, start, left, right, up, down)
//   FRAME pad stick X Y          the left stick after its dead zone, -1..1, y up
//   FRAME background|foreground  the window lost or regained focus (the game froze or woke)
//   FRAME autopause              the host paused the battle on coming back
//   FRAME resize W H             the window's drawable size changed
//   FRAME check HASH DRAWS       after FRAME ran: hash of the game state, random draws so far

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace sky {

inline constexpr int kReplayVersion = 2;

struct ReplayEvent {
    enum class Type {
        Down,
        Move,
        Up,
        KeyBack,
        DialogConfirm,
        DialogCancel,
        KeyDown,
        KeyUp,
        PadStick,
        Background,
        Foreground,
        AutoPause,
        Resize,
    };
    int frame = 0;
    Type type = Type::Down;
    float x = 0;   ///< touch position, stick, or the new width for Resize
    float y = 0;   ///< touch position, stick, or the new height for Resize
    int code = 0;  ///< KeyDown / KeyUp: the engine key code (pad buttons included)
    int line = 0;  ///< line number in the file, from 1
};

/// The game's fingerprint after a frame: it must match on replay.
struct ReplayCheck {
    int frame = 0;
    uint64_t hash = 0;
    uint64_t draws = 0;
    int line = 0;
};

struct ReplayParseResult {
    int version = 1;
    std::optional<uint32_t> seed;
    std::string scene;
    bool autoplay = false;
    std::vector<ReplayEvent> events;  ///< ordered by frame; lines of one frame keep file order
    std::vector<ReplayCheck> checks;  ///< ordered by frame
    std::string error;                ///< "line N: reason", empty on success
    bool ok() const { return error.empty(); }
};

ReplayParseResult parseReplay(const std::string& text);

/// Reads and parses a file; a missing file, a directory, more than 64 MiB or a line longer than
/// 4096 characters is an error too.
ReplayParseResult loadReplay(const std::string& path);

/// One line of the format, without the newline. Coordinates keep full float precision.
std::string formatReplayEvent(const ReplayEvent& event);
std::string formatReplayCheck(const ReplayCheck& check);

/// The name of an engine key code in scripts ("left", "p", "pad a" ...), empty for codes that
/// are not recorded.
std::string replayKeyName(int code);

/// Hands out a parsed script frame by frame.
class ReplayCursor {
public:
    explicit ReplayCursor(std::vector<ReplayEvent> events) : _events(std::move(events)) {}
    /// The events of `frame` (and of any earlier frame not yet taken), in order.
    std::vector<ReplayEvent> take(int frame);
    bool finished() const { return _next >= _events.size(); }

private:
    std::vector<ReplayEvent> _events;
    size_t _next = 0;
};

/// `--record`: writes events as they happen; flushed line by line so a crash keeps the input.
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    /// Creates the file and writes the header (version, seed, scene when not empty). False (and
    /// no writer) when the file cannot be created.
    bool open(const std::string& path, std::optional<uint32_t> seed = std::nullopt,
              const std::string& scene = {}, bool autoplay = false);
    bool isOpen() const { return _file != nullptr; }
    void write(const ReplayEvent& event);
    void write(const ReplayCheck& check);
    void close();

private:
    void line(const std::string& text);
    std::FILE* _file = nullptr;
};

}  // namespace sky
