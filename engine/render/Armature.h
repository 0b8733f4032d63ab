#pragma once
// A node playing the movements of a registered armature export. Content size is the largest
// frame picture's size, anchor (0.5, 0.5); frames are drawn centred on the anchor point.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/ArmatureAnimation.h"
#include "engine/render/ArmatureFrames.h"
#include "engine/render/SpriteFrame.h"

namespace sky {

class Armature : public Node {
public:
    /// An unknown name logs one line and gives an armature with no movements that draws the
    /// placeholder (never null, so callers can play and place it as usual).
    static Armature* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);

    /// Never null.
    ArmatureAnimation* getAnimation() const { return _animation.get(); }
    const std::string& getArmatureName() const { return _armatureName; }
    const ArmatureData* getArmatureData() const { return _data.get(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) override;
    const char* getTypeName() const override { return "Armature"; }
    void describe(NodeDescription& out) const override;

private:
    SpriteFrame* frameFor(const std::string& image);
    // The picture of frame `frame` of movement `movement`, whose image is `image`.
    SpriteFrame* frameAt(int movement, int frame, const std::string& image);

    std::string _armatureName;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;  // pictures that are no files
    std::shared_ptr<const ArmatureFrames> _files;
    std::shared_ptr<const ArmatureData> _data;
    std::unique_ptr<ArmatureAnimation> _animation;
};

}  // namespace sky
