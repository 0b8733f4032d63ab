/*
 * Sets up a node that covers the visible area.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"

namespace sky {

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Without this, position (0, 0) would centre the layer on its parent's origin.
    setIgnoreAnchorPointForPosition(true);
    return true;
}

}  // namespace sky
