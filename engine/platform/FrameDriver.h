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
    int frame() const { return frame_; }
    /// The frame limit is reached or the director has ended.
    bool finished() const;

    /// Autoplay hook and this frame's replay events, before the frame.
    void beforeFrame();
    /// One input event of the current frame, live or replayed: dispatched to the game and, when
    /// it had an effect, recorded. Returns whether it had one (a touch may be ignored).
    bool input(ReplayEvent event);
    /// `--record`: written to with every input and a checkpoint every `kCheckInterval` frames.
    void setRecorder(ReplayWriter* recorder) { recorder_ = recorder; }
    /// A replay's checkpoints, verified after their frames; the first mismatch is an error.
    void setChecks(std::vector<ReplayCheck> checks) { checks_ = std::move(checks); }
    /// How the host resizes its surface for a recorded resize (none: the event only logs).
    void setResizeHandler(std::function<void(int w, int h)> handler) { resize_ = std::move(handler); }
    /// Whether a replay drives the input (the host then ignores its own).
    bool isReplaying() const { return replaying_; }

    static constexpr int kCheckInterval = 60;
    /// One director frame of `dt` seconds, drawn (between the renderer's beginFrame and endFrame)
    /// when the director has a renderer and its frame loop runs. Returns false when an engine
    /// assertion failed in it.
    bool runFrame(float dt);
    /// Whether the last runFrame drew (so the host presents it).
    bool drewLastFrame() const { return drew_; }
    /// Screenshots due after this frame (drawn by `renderer`, may be null); then the next frame.
    void afterFrame(Renderer* renderer);

    ExitDialog& dialog() { return dialog_; }
    /// Problems that make the run fail (written to stderr by the runner, exit status 1).
    const std::vector<std::string>& errors() const { return errors_; }
    void addError(std::string error) { errors_.push_back(std::move(error)); }
    /// Adds an error for every screenshot whose frame never came.
    void reportMissedScreenshots();

private:
    bool apply(const ReplayEvent& event);
    void checkpoint();
    void signalReady(const char* line);
    bool screenshotDue() const;

    const RunOptions& options_;
    ReplayCursor replay_;
    bool replaying_ = false;
    ReplayWriter* recorder_ = nullptr;
    std::vector<ReplayCheck> checks_;
    size_t nextCheck_ = 0;
    int lastGoodCheck_ = -1;
    bool desynced_ = false;
    std::function<void(int, int)> resize_;
    ExitDialog dialog_;
    std::vector<bool> screenshotTaken_;
    std::vector<std::string> errors_;
    int frame_ = 0;
    bool drew_ = false;
    bool shownAll_ = false;  // a frame with every picture in it has been announced
};

}  // namespace sky
