#include "engine/render/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace sky {

ClippingNode* ClippingNode::create() { return createObject<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createObject<ClippingNode>(stencil); }

bool ClippingNode::init() { return true; }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_.get() == stencil) return;
    if (stencil_ && isRunning()) {
        stencil_->onExit();
        stencil_->cleanup();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    if (!stencil_) {
        // Nothing to show through: an inverted clip shows everything, a plain one nothing.
        if (inverted_) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    const Mat4 world = parentTransform * getNodeToParentTransform();
    renderer.beginClip(inverted_, alphaThreshold_);
    stencil_->visit(renderer, world, parentFlags);
    renderer.beginClipContent();
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.endClip();
}

}  // namespace sky
