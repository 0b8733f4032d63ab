#pragma once
// Scene transition: the outgoing scene shrinks and turns away about the vertical axis for the
// first half, then the incoming one turns in and grows back for the second half.

#include "engine/core/TransitionScene.h"

namespace sky {

class TransitionZoomFlip : public TransitionScene {
public:
    static TransitionZoomFlip* create(float duration, Scene* incoming) {
        return createObject<TransitionZoomFlip>(duration, incoming);
    }
    const char* getTypeName() const override { return "TransitionZoomFlip"; }

    /// The y-axis angle (degrees) and scale a scene is drawn with at `progress` (0..1).
    struct Pose {
        float angleY;
        float scale;
        bool visible;
    };
    static Pose outPose(float progress);
    static Pose inPose(float progress);

protected:
    void drawOutScene(Renderer& renderer, Scene* out, float progress) override;
    void drawInScene(Renderer& renderer, Scene* in, float progress) override;
};

}  // namespace sky
