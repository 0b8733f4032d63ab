#pragma once
// What both host loops do around each frame: autoplay, replayed input, the director's frame,
// screenshots, and the reasons a run must end or fail.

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
    void apply(const ReplayEvent& event);
    void signalReady(const char* line);
    bool screenshotDue() const;

    const RunOptions& options_;
    ReplayCursor replay_;
    ExitDialog dialog_;
    std::vector<bool> screenshotTaken_;
    std::vector<std::string> errors_;
    int frame_ = 0;
    bool drew_ = false;
    bool shownAll_ = false;  // a frame with every picture in it has been announced
};

}  // namespace sky
