#pragma once
// The player of an armature's movements: which frame shows at what time, loop and blend.

#include <memory>
#include <string>

#include "engine/render/ArmatureData.h"

namespace sky {

/// What the armature shows now: one frame picture with its placement, possibly mid-blend.
struct ArmaturePose {
    const std::string* image = nullptr;  ///< null: nothing to show
    float scale = 1;
    float opacity = 255;
    float rotation = 0;
    float x = 0;
    float y = 0;
};

class ArmatureAnimation {
public:
    explicit ArmatureAnimation(std::shared_ptr<const ArmatureData> data) : data_(std::move(data)) {}

    /// Starts the movement `name`. durationTo: seconds to blend from the current pose (-1: the
    /// export's "blend"); loop: 0 once, 1 loop (-1: the export's "loop"). An unknown name logs one
    /// line and changes nothing.
    void play(const std::string& name, float durationTo = -1, int loop = -1);
    void playWithIndex(int index, float durationTo = -1, int loop = -1);
    void stop() { playing_ = false; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    void setSpeedScale(float s) { speed_ = s; }
    float getSpeedScale() const { return speed_; }
    bool isPlaying() const { return playing_ && !paused_; }
    /// True when a movement that does not loop has reached its last frame.
    bool isComplete() const { return complete_; }
    const std::string& getCurrentMovementID() const;
    int getMovementCount() const;
    /// Index of the frame shown now in the current movement (-1: none).
    int getCurrentFrameIndex() const { return frame_; }

    void update(float dt);
    ArmaturePose pose() const;

private:
    std::shared_ptr<const ArmatureData> data_;
    const MovementData* movement_ = nullptr;
    float time_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    float speed_ = 1;
    int frame_ = -1;
    float blendTime_ = 0;
    float blendElapsed_ = 0;
    ArmaturePose blendFrom_;
};

}  // namespace sky
