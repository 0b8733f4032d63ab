#pragma once

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

/// The theme of a background tile: what its land layer holds.
enum EBackGroudType : int {
    BGTypeGround = 0,
    BGTypeIsland = 1,
    BGTypeFactory = 2,
};

/// One background tile: the ground picture, a land layer and a cloud layer, laid out anew at
/// random every time it is recycled. Its anchor is the middle of its bottom edge.
class BGLayerItem : public sky::Node {
public:
    static BGLayerItem* create() { return sky::createObject<BGLayerItem>(); }

    bool init() override;
    /// Rebuilds the land layer for `type` and lays the tile out; another value keeps the land
    /// layer's sprites but still sets the type and lays the tile out.
    void ChangeType(EBackGroudType type);
    /// New random pictures, positions and visibility for the land and cloud sprites.
    void ResetItem();

    EBackGroudType getType() const { return m_Type; }
    sky::Sprite* getGround() const { return m_pGround; }
    sky::Node* getLandNode() const { return m_pLandNode; }
    sky::Node* getCloudNode() const { return m_pCloudNode; }

private:
    void addEmptySprites(sky::Node* parent, int count);
    void layOutIslands(sky::Size half);
    void layOutFactories(sky::Size visible);
    void layOutClouds(sky::Size half);

    // Children of the tile, not owned.
    sky::Sprite* m_pGround = nullptr;
    sky::Node* m_pLandNode = nullptr;
    sky::Node* m_pCloudNode = nullptr;
    EBackGroudType m_Type = BGTypeGround;
};
