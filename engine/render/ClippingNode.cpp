/*
 * Draws a node's children through a stencil held beside them, not among them. The stencil
 * therefore gets its enter, exit and cleanup calls passed on by hand. In visit the order matters:
 * beginClip, the stencil's drawing, beginClipContent, the children, then endClip.
 */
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
    if (_stencil.get() == stencil) return;
    // The old stencil is stopped while still referenced, as the assignment below may release it.
    if (_stencil && isRunning()) {
        _stencil->onExit();
        _stencil->cleanup();
    }
    _stencil = stencil;
    // A stencil set before the node runs is entered later, by onEnter.
    if (_stencil && isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    if (!_stencil) {
        // Nothing to show through: an inverted clip shows everything, a plain one nothing.
        if (_inverted) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The stencil has no parent to add this node's transform, so it is given the combined one.
    const Mat4 world = parentTransform * getNodeToParentTransform();
    renderer.beginClip(_inverted, _alphaThreshold);
    _stencil->visit(renderer, world, parentFlags);
    renderer.beginClipContent();
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.endClip();
}

}  // namespace sky
