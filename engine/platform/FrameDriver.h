#pragma once
// What both host loops do around each frame: autoplay, replayed input, the director's frame,
// screenshots, and the reasons a run must end or fail.

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/ExitDialog.h"
#include "engine/platform/Replay.h"
#include "engine/platform/RunOptions.h"

namespace sky {

class Renderer;

class FrameDriver {
public:
    FrameDriver(const RunOptions& options, std::vector<ReplayEvent> replay);

    /// The number of the next frame to run (also the number of frames run so far).
    int frame() const { return _frame; }
    /// The frame limit is reached or the director has ended.
    bool finished() const;

    /// Autoplay hook and this frame's replay events, before the frame.
    void beforeFrame();
    /// One input event of the current frame, live or replayed: dispatched to the game and, when
    /// it had an effect, recorded. Returns whether it had one (a touch may be ignored).
    bool input(ReplayEvent event);
    /// `--record`: written to with every input and a checkpoint every `kCheckInterval` frames.
    void setRecorder(ReplayWriter* recorder) { _recorder = recorder; }
    /// A replay's checkpoints, verified after their frames; the first mismatch is an error.
    void setChecks(std::vector<ReplayCheck> checks) { _checks = std::move(checks); }
    /// How the host resizes its surface for a recorded resize (none: the event only logs).
    void setResizeHandler(std::function<void(int w, int h)> handler) { _resize = std::move(handler); }
    /// Whether a replay drives the input (the host then ignores its own).
    bool isReplaying() const { return _replaying; }

    static constexpr int kCheckInterval = 60;
    /// One director frame of `dt` seconds, drawn (between the renderer's beginFrame and endFrame)
    /// when the director has a renderer and its frame loop runs. Returns false when an engine
    /// assertion failed in it.
    bool runFrame(float dt);
    /// Whether the last runFrame drew (so the host presents it).
    bool drewLastFrame() const { return _drew; }
    /// Screenshots due after this frame (drawn by `renderer`, may be null); then the next frame.
    void afterFrame(Renderer* renderer);

    ExitDialog& dialog() { return _dialog; }
    /// Problems that make the run fail (written to stderr by the runner, exit status 1).
    const std::vector<std::string>& errors() const { return _errors; }
    void addError(std::string error) { _errors.push_back(std::move(error)); }
    /// Adds an error for every screenshot whose frame never came.
    void reportMissedScreenshots();

private:
    bool apply(const ReplayEvent& event);
    void checkpoint();
    void signalReady(const char* line);
    bool screenshotDue() const;

    const RunOptions& _options;
    ReplayCursor _replay;
    bool _replaying = false;
    ReplayWriter* _recorder = nullptr;
    std::vector<ReplayCheck> _checks;
    size_t _nextCheck = 0;
    int _lastGoodCheck = -1;
    bool _desynced = false;
    std::function<void(int, int)> _resize;
    ExitDialog _dialog;
    std::vector<bool> _screenshotTaken;
    std::vector<std::string> _errors;
    int _frame = 0;
    bool _drew = false;
    bool _shownAll = false;  // a frame with every picture in it has been announced
};

}  // namespace sky
