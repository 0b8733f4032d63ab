#include "engine/render/Armature.h"

#include <algorithm>
#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace sky {

Armature* Armature::create(const std::string& name) { return createObject<Armature>(name); }

bool Armature::init(const std::string& name) {
    name_ = name;
    data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data_) SKY_LOGE("armature not registered: %s (showing the placeholder)", name.c_str());
    animation_ = std::make_unique<ArmatureAnimation>(data_);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    Size largest;
    if (data_) {
        for (const auto& m : data_->movements)
            for (const auto& f : m.frames) {
                Size s = frameFor(f.image)->getOriginalSize();
                largest = Size(std::max(largest.width, s.width), std::max(largest.height, s.height));
            }
    } else {
        largest = SpriteFrame::placeholder()->getOriginalSize();
    }
    setContentSize(largest);
    scheduleUpdate();
    return true;
}

// A picture file first; a frame of a loaded atlas by that name second; the placeholder last.
SpriteFrame* Armature::frameFor(const std::string& image) {
    if (auto it = frames_.find(image); it != frames_.end()) return it->second.get();
    SpriteFrame* frame = nullptr;
    if (!FileUtils::getInstance()->isFileExist(image))
        frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(image);
    if (!frame) {
        Texture2D* t = TextureCache::getInstance()->addImage(image);
        frame = SpriteFrame::createWithTexture(
            t, Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())));
    }
    frames_[image] = frame;
    return frame;
}

void Armature::onEnter() { Node::onEnter(); }

void Armature::update(float dt) { animation_->update(dt); }

void Armature::draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) {
    SpriteFrame* frame = nullptr;
    ArmaturePose pose = animation_->pose();
    if (!data_)
        frame = SpriteFrame::placeholder();
    else if (pose.image)
        frame = frameFor(*pose.image);
    if (!frame) return;
    const uint8_t alpha = uint8_t(std::clamp(pose.opacity, 0.f, 255.f) * getDisplayedOpacity() / 255);
    if (alpha == 0) return;
    const Size size = frame->getOriginalSize();
    const Vec2 anchor = getAnchorPointInPoints();
    const Mat4 local = Mat4::translation(anchor.x + pose.x, anchor.y + pose.y) *
                       Mat4::rotationZ(-pose.rotation * float(M_PI) / 180) *
                       Mat4::scaling(pose.scale, pose.scale) *
                       Mat4::translation(-size.width / 2, -size.height / 2);
    const Mat4 world = worldTransform * local;
    QuadDraw q;
    Mat4 turned;
    frame->fillQuad(q, world, turned, false, false, renderer.waitsForPictures());
    q.color = Color4B(getDisplayedColor(), alpha);
    renderer.drawQuad(q);
}

void Armature::describe(NodeDescription& out) const {
    Node::describe(out);
    out.text("armature", name_);
    out.text("movement", animation_->getCurrentMovementID());
}

}  // namespace sky
