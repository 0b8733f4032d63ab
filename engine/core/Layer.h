#pragma once
#include "engine/core/Node.h"

namespace sky {

/// A plain full-screen layer: content size is the visible size, anchored like a Scene.
class Layer : public Node {
public:
    static Layer* create() { return createObject<Layer>(); }
    bool init() override;
    const char* getTypeName() const override { return "Layer"; }
};

}  // namespace sky
