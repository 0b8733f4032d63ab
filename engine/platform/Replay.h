#pragma once
// Input scripts: one event a line, "FRAME down|move|up X Y", "FRAME key back",
// "FRAME dialog confirm|cancel"; '#' starts a comment. Frames count from 0; the events of a
// frame are dispatched before that frame runs.

#include <cstdio>
#include <string>
#include <vector>

namespace sky {

struct ReplayEvent {
    enum class Type { Down, Move, Up, KeyBack, DialogConfirm, DialogCancel };
    int frame = 0;
    Type type = Type::Down;
    float x = 0;
    float y = 0;
    int line = 0;  ///< line number in the file, from 1
};

struct ReplayParseResult {
    std::vector<ReplayEvent> events;  ///< ordered by frame; lines of one frame keep file order
    std::string error;                ///< "line N: reason", empty on success
    bool ok() const { return error.empty(); }
};

ReplayParseResult parseReplay(const std::string& text);

/// Reads and parses a file; a missing file, a directory, more than 64 MiB or a line longer than
/// 4096 characters is an error too.
ReplayParseResult loadReplay(const std::string& path);

/// One line of the format, without the newline. Coordinates keep full float precision.
std::string formatReplayEvent(const ReplayEvent& event);

/// Hands out a parsed script frame by frame.
class ReplayCursor {
public:
    explicit ReplayCursor(std::vector<ReplayEvent> events) : events_(std::move(events)) {}
    /// The events of `frame` (and of any earlier frame not yet taken), in order.
    std::vector<ReplayEvent> take(int frame);
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<ReplayEvent> events_;
    size_t next_ = 0;
};

/// `--record`: writes events as they happen; flushed line by line so a crash keeps the input.
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    /// False (and no writer) when the file cannot be created.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    void write(const ReplayEvent& event);
    void close();

private:
    std::FILE* file_ = nullptr;
};

}  // namespace sky
