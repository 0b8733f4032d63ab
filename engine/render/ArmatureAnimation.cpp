/*
 * Runs a clock through a movement's frames and reports which frame shows and how it is placed.
 * Starting a movement saves the current pose; update spends time on the blend first and on the
 * frames after it, and pose mixes the saved placement with the first frame's while the blend
 * lasts. A movement that does not loop rests on its last frame until another is started.
 */
#include "engine/render/ArmatureAnimation.h"

#include <cmath>

#include "engine/base/Log.h"

namespace sky {

namespace {
// getCurrentMovementID returns a reference, so its answer for no movement needs storage that
// outlives the call.
const std::string kNoMovement;
}

void ArmatureAnimation::play(const std::string& name, float durationTo, int loop) {
    int index = _data ? _data->movementIndex(name) : -1;
    if (index < 0) {
        SKY_LOGE("armature %s has no movement %s", _data ? _data->name.c_str() : "<unknown>", name.c_str());
        return;
    }
    playWithIndex(index, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, float durationTo, int loop) {
    if (!_data || index < 0 || index >= int(_data->movements.size())) {
        SKY_LOGE("armature %s has no movement number %d", _data ? _data->name.c_str() : "<unknown>", index);
        return;
    }
    const bool hadPose = _movement && _frame >= 0;
    // Must come before the fields below change, because pose reads them; during a blend it saves
    // the mixed placement.
    if (hadPose) _blendFrom = pose();
    _movement = &_data->movements[size_t(index)];
    _duration = _movement->duration();
    _loop = loop < 0 ? _movement->loop : loop > 0;
    _blendTime = hadPose ? (durationTo < 0 ? _movement->blend : durationTo) : 0;
    _blendElapsed = 0;
    _time = 0;
    _frame = 0;
    _playing = true;
    _paused = false;
    _complete = false;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    return _movement ? _movement->name : kNoMovement;
}

int ArmatureAnimation::getMovementCount() const { return _data ? int(_data->movements.size()) : 0; }

void ArmatureAnimation::update(float dt) {
    if (!_movement || !_playing || _paused || _complete || dt <= 0) return;
    dt *= _speed;
    if (_blendElapsed < _blendTime) {
        // The first frame waits while the previous pose blends into it.
        _blendElapsed += dt;
        if (_blendElapsed < _blendTime) return;
        // Time left over goes to the movement: with a blend of 0.2, 0.15 elapsed and a step of
        // 0.1, 0.05 remains.
        dt = _blendElapsed - _blendTime;
    }
    const float total = _duration;
    _time += dt;
    if (_time >= total) {
        if (_loop) {
            // Keeps the overshoot: 2.3 in a movement of 1 second becomes 0.3.
            _time = std::fmod(_time, total);
        } else {
            _time = total;
            _frame = int(_movement->frames.size()) - 1;
            _complete = true;
            return;
        }
    }
    float t = _time;
    const ArmatureFrameData* const first = _movement->frames.data();
    const ArmatureFrameData* const end = first + _movement->frames.size();
    // With durations 0.1 and 0.2 and a time of 0.15, t drops to 0.05 and then below zero, so frame
    // 1 shows.
    for (const ArmatureFrameData* f = first; f != end; ++f) {
        t -= f->duration;
        if (t < 0) {
            _frame = int(f - first);
            return;
        }
    }
    // Rounding in the subtractions can leave t at zero or above although the time is below the
    // total.
    _frame = int(end - first) - 1;
}

ArmaturePose ArmatureAnimation::pose() const {
    ArmaturePose p;
    if (!_movement || _frame < 0) return p;
    const ArmatureFrameData& f = _movement->frames[size_t(_frame)];
    p.image = &f.image;
    p.scale = f.scale;
    p.opacity = float(f.opacity);
    p.rotation = f.rotation;
    p.x = f.x;
    p.y = f.y;
    if (_blendElapsed < _blendTime && _blendTime > 0) {
        const float k = _blendElapsed / _blendTime;
        auto mix = [k](float a, float b) { return a + (b - a) * k; };
        p.scale = mix(_blendFrom.scale, p.scale);
        p.opacity = mix(_blendFrom.opacity, p.opacity);
        // Mixed as a plain number: halfway from 350 to 10 is 180, not 0.
        p.rotation = mix(_blendFrom.rotation, p.rotation);
        p.x = mix(_blendFrom.x, p.x);
        p.y = mix(_blendFrom.y, p.y);
    }
    return p;
}

}  // namespace sky
