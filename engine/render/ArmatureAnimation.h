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
    explicit ArmatureAnimation(std::shared_ptr<const ArmatureData> data) : _data(std::move(data)) {}

    /// Starts the movement `name`. durationTo: seconds to blend from the current pose (-1: the
    /// export's "blend"); loop: 0 once, 1 loop (-1: the export's "loop"). An unknown name logs one
    /// line and changes nothing.
    void play(const std::string& name, float durationTo = -1, int loop = -1);
    void playWithIndex(int index, float durationTo = -1, int loop = -1);
    void stop() { _playing = false; }
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    void setSpeedScale(float s) { _speed = s; }
    float getSpeedScale() const { return _speed; }
    bool isPlaying() const { return _playing && !_paused; }
    /// True when a movement that does not loop has reached its last frame.
    bool isComplete() const { return _complete; }
    const std::string& getCurrentMovementID() const;
    int getMovementCount() const;
    /// Index of the frame shown now in the current movement (-1: none).
    int getCurrentFrameIndex() const { return _frame; }
    /// Index of the current movement in the export (-1: none).
    int getCurrentMovementIndex() const { return _movement ? int(_movement - _data->movements.data()) : -1; }

    void update(float dt);
    ArmaturePose pose() const;

private:
    std::shared_ptr<const ArmatureData> _data;
    const MovementData* _movement = nullptr;
    float _duration = 0;  // of _movement, summed once as it starts (the export never changes)
    float _time = 0;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    bool _complete = false;
    float _speed = 1;
    int _frame = -1;
    float _blendTime = 0;
    float _blendElapsed = 0;
    ArmaturePose _blendFrom;
};

}  // namespace sky
