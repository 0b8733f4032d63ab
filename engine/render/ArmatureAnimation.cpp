#include "engine/render/ArmatureAnimation.h"

#include <cmath>

#include "engine/base/Log.h"

namespace sky {

namespace {
const std::string kNoMovement;
}

void ArmatureAnimation::play(const std::string& name, float durationTo, int loop) {
    int index = data_ ? data_->movementIndex(name) : -1;
    if (index < 0) {
        SKY_LOGE("armature %s has no movement %s", data_ ? data_->name.c_str() : "<unknown>", name.c_str());
        return;
    }
    playWithIndex(index, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, float durationTo, int loop) {
    if (!data_ || index < 0 || index >= int(data_->movements.size())) {
        SKY_LOGE("armature %s has no movement number %d", data_ ? data_->name.c_str() : "<unknown>", index);
        return;
    }
    const bool hadPose = movement_ && frame_ >= 0;
    if (hadPose) blendFrom_ = pose();
    movement_ = &data_->movements[size_t(index)];
    loop_ = loop < 0 ? movement_->loop : loop > 0;
    blendTime_ = hadPose ? (durationTo < 0 ? movement_->blend : durationTo) : 0;
    blendElapsed_ = 0;
    time_ = 0;
    frame_ = 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    return movement_ ? movement_->name : kNoMovement;
}

int ArmatureAnimation::getMovementCount() const { return data_ ? int(data_->movements.size()) : 0; }

void ArmatureAnimation::update(float dt) {
    if (!movement_ || !playing_ || paused_ || complete_ || dt <= 0) return;
    dt *= speed_;
    if (blendElapsed_ < blendTime_) {
        // The first frame waits while the previous pose blends into it.
        blendElapsed_ += dt;
        if (blendElapsed_ < blendTime_) return;
        dt = blendElapsed_ - blendTime_;
    }
    const float total = movement_->duration();
    time_ += dt;
    if (time_ >= total) {
        if (loop_) {
            time_ = std::fmod(time_, total);
        } else {
            time_ = total;
            frame_ = int(movement_->frames.size()) - 1;
            complete_ = true;
            return;
        }
    }
    float t = time_;
    for (size_t i = 0; i < movement_->frames.size(); ++i) {
        t -= movement_->frames[i].duration;
        if (t < 0) {
            frame_ = int(i);
            return;
        }
    }
    frame_ = int(movement_->frames.size()) - 1;
}

ArmaturePose ArmatureAnimation::pose() const {
    ArmaturePose p;
    if (!movement_ || frame_ < 0) return p;
    const ArmatureFrameData& f = movement_->frames[size_t(frame_)];
    p.image = &f.image;
    p.scale = f.scale;
    p.opacity = float(f.opacity);
    p.rotation = f.rotation;
    p.x = f.x;
    p.y = f.y;
    if (blendElapsed_ < blendTime_ && blendTime_ > 0) {
        const float k = blendElapsed_ / blendTime_;
        auto mix = [k](float a, float b) { return a + (b - a) * k; };
        p.scale = mix(blendFrom_.scale, p.scale);
        p.opacity = mix(blendFrom_.opacity, p.opacity);
        p.rotation = mix(blendFrom_.rotation, p.rotation);
        p.x = mix(blendFrom_.x, p.x);
        p.y = mix(blendFrom_.y, p.y);
    }
    return p;
}

}  // namespace sky
