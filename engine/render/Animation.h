#pragma once
// A sequence of sprite frames shown one after the other, each for the same delay.

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/render/SpriteFrame.h"

namespace sky {

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    bool init() { return true; }

    /// The whole picture of `file`; a missing file adds the placeholder (and logs once).
    void addSpriteFrameWithFile(const std::string& file);
    void addSpriteFrame(SpriteFrame* frame);
    void setDelayPerUnit(float seconds) { delay_ = seconds; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    /// Whether Animate puts back the sprite's previous frame when it ends.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }
    const RefVector<SpriteFrame>& getFrames() const { return frames_; }
    /// Frames x delay x loops.
    float getDuration() const { return float(frames_.size()) * delay_ * float(loops_); }
    Animation* clone() const;

private:
    RefVector<SpriteFrame> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

}  // namespace sky
