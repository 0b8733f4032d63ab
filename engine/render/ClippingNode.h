#pragma once
// Shows its children only where its stencil node draws (or, inverted, only where it does not).
// The stencil is drawn in the clipping node's space and never shown itself.

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace sky {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    /// Retained; it enters and exits with the clipping node so its actions run.
    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil.get(); }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }
    /// Stencil pixels with alpha above this (0..1) count; 1 would count none.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    const char* getTypeName() const override { return "ClippingNode"; }

    ~ClippingNode() override;

private:
    RefPtr<Node> _stencil;
    bool _inverted = false;
    float _alphaThreshold = 0.f;
};

}  // namespace sky
