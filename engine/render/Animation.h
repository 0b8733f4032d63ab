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
    void setDelayPerUnit(float seconds) { _delay = seconds; }
    float getDelayPerUnit() const { return _delay; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    /// Whether Animate puts back the sprite's previous frame when it ends.
    void setRestoreOriginalFrame(bool restore) { _restore = restore; }
    bool getRestoreOriginalFrame() const { return _restore; }
    const RefVector<SpriteFrame>& getFrames() const { return _frames; }
    /// Frames x delay x loops.
    float getDuration() const { return float(_frames.size()) * _delay * float(_loops); }
    Animation* clone() const;

private:
    RefVector<SpriteFrame> _frames;
    float _delay = 0;
    unsigned _loops = 1;
    bool _restore = false;
};

}  // namespace sky
