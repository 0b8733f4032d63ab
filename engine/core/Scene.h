#pragma once
#include "engine/core/Node.h"

namespace sky {

/// The root of a screen. Content size is the visible size; anchor in the middle, position at
/// the bottom-left corner, so scaling and rotating a scene pivots about the screen centre.
class Scene : public Node {
public:
    static Scene* create() { return createObject<Scene>(); }
    bool init() override;
    const char* getTypeName() const override { return "Scene"; }
};

}  // namespace sky
