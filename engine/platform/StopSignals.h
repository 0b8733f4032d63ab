#pragma once
// Ctrl-C and a polite kill (SIGINT, SIGTERM) for a run without a window, where no event loop
// would ever see them: while one of these lives, either signal only raises a flag that the frame
// loop reads, so the run ends at a frame boundary and shuts down as it would at its end.

#include <csignal>

namespace sky {

class StopSignals {
public:
    /// Takes over SIGINT and SIGTERM, except one the process was started to ignore.
    StopSignals();
    /// Gives the signals back to whatever handled them before.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The signal caught since construction, or 0.
    static int caught();
    /// "SIGINT" or "SIGTERM".
    static const char* name(int signal);
    /// When a signal was caught, ends the process by it as if it had never been caught, so
    /// whoever started the run sees it stopped (a shell loop ends on Ctrl-C). Call once all is
    /// saved and shut down; does nothing when none was caught.
    static void passOn();

private:
    struct sigaction _previous[2];
    bool _taken[2] = {false, false};
};

}  // namespace sky
