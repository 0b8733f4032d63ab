/*
 * Turns progress into a pose (angle, scale, visibility) for each scene, then visits a visible
 * scene under a matrix built from that pose. The outgoing pose is hidden from progress 0.5 on and
 * the incoming one up to and including 0.5, so no progress shows both.
 */
#include "engine/render/TransitionZoomFlip.h"

#include <cmath>

#include "engine/core/Director.h"

namespace sky {

namespace {

constexpr float kDegToRad = float(M_PI) / 180.f;

// Turns and scales a whole scene about the vertical line through the design centre.
Mat4 flipTransform(float angleY, float scale) {
    // The product applies right to left: the design centre moves to the origin, scale and turn
    // happen there, then it moves back.
    const Size s = Director::getInstance()->getWinSize();
    const float cx = s.width / 2, cy = s.height / 2;
    return Mat4::translation(cx, cy) * Mat4::rotationY(angleY * kDegToRad) * Mat4::scaling(scale, scale) *
           Mat4::translation(-cx, -cy);
}

}  // namespace

TransitionZoomFlip::Pose TransitionZoomFlip::outPose(float progress) {
    const float k = std::fmin(std::fmax(progress, 0.f), 1.f) * 2;
    if (k >= 1) return {90, 0.5f, false};
    return {90 * k, 1 - 0.5f * k, true};
}

TransitionZoomFlip::Pose TransitionZoomFlip::inPose(float progress) {
    const float k = std::fmin(std::fmax(progress, 0.f), 1.f) * 2 - 1;
    if (k <= 0) return {-90, 0.5f, false};
    // At progress 0.75, k is 0.5, giving -45 degrees and scale 0.75.
    return {-90 * (1 - k), 0.5f + 0.5f * k, true};
}

void TransitionZoomFlip::drawOutScene(Renderer& renderer, Scene* out, float progress) {
    const Pose p = outPose(progress);
    if (!out || !p.visible) return;
    out->visit(renderer, flipTransform(p.angleY, p.scale), p.angleY != 0 ? kDrawFlagProjected : 0);
}

void TransitionZoomFlip::drawInScene(Renderer& renderer, Scene* in, float progress) {
    const Pose p = inPose(progress);
    if (!in || !p.visible) return;
    in->visit(renderer, flipTransform(p.angleY, p.scale), p.angleY != 0 ? kDrawFlagProjected : 0);
}

}  // namespace sky
