#pragma once
// Plays an Animation on a Sprite.

#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"
#include "engine/render/Animation.h"

namespace sky {

class Sprite;

class Animate : public ActionInterval {
public:
    /// The animation is retained. A null animation gives null.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    /// The target must be a Sprite; on any other node the action only takes its time.
    void startWithTarget(Node* target) override;
    void update(float t) override;
    /// Restores the sprite's original frame when the animation asks for it.
    void stop() override;
    Animate* clone() const override;
    /// The same frames in the opposite order.
    Animate* reverse() const override;
    Animation* getAnimation() const { return _animation.get(); }

private:
    /// The target as a Sprite (null when it is none), cast once a run: `_castFrom` is the node it
    /// was cast from, so a target that is not that node is cast afresh.
    Sprite* spriteOfTarget() const;

    RefPtr<Animation> _animation;
    RefPtr<SpriteFrame> _original;
    Node* _castFrom = nullptr;
    Sprite* _sprite = nullptr;
    int _shown = -1;
};

}  // namespace sky
