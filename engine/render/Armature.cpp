/*
 * Draws one picture at a time, placed by the pose its ArmatureAnimation reports. init looks the
 * name up, creates the player and sets the content size; after that update only moves the player's
 * clock, and draw asks it for the pose. Pictures come from the registered file list first,
 * otherwise from a cache this node fills by image name. An unregistered name leaves the data null,
 * and draw then shows the placeholder.
 */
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
    _armatureName = name;
    _files = ArmatureDataManager::getInstance()->getArmatureFrames(name);
    if (_files) _data = _files->data();
    if (!_data) SKY_LOGE("armature not registered: %s (showing the placeholder)", name.c_str());
    // Made even when the data is null, so getAnimation has a player to return; that player answers
    // play calls with a log line.
    _animation = std::make_unique<ArmatureAnimation>(_data);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    Size largest;
    if (_data) {
        largest = _files->largestFile();
        // Only pictures that are no files are looked up here, as each armature is made.
        for (size_t m = 0; !_files->allFiles() && m < _data->movements.size(); ++m) {
            const std::vector<ArmatureFrameData>& frames = _data->movements[m].frames;
            for (size_t f = 0; f < frames.size(); ++f) {
                if (_files->file(m, f)) continue;
                Size s = frameFor(frames[f].image)->getOriginalSize();
                largest = Size(std::max(largest.width, s.width), std::max(largest.height, s.height));
            }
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
    // The first result is kept whatever it was, so an atlas loaded later does not change the
    // picture this armature uses for that name.
    if (auto it = _frames.find(image); it != _frames.end()) return it->second.get();
    SpriteFrame* frame = nullptr;
    if (!FileUtils::getInstance()->isFileExist(image))
        frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(image);
    if (!frame) {
        Texture2D* t = TextureCache::getInstance()->addImage(image);
        frame = SpriteFrame::createWithTexture(
            t, Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())));
    }
    _frames[image] = frame;
    return frame;
}

SpriteFrame* Armature::frameAt(int movement, int frame, const std::string& image) {
    // A null file entry falls through to the lookup by name. _files is set here, since draw comes
    // this way only with _data, which init takes from it.
    if (movement >= 0 && frame >= 0)
        if (SpriteFrame* file = _files->file(size_t(movement), size_t(frame))) return file;
    return frameFor(image);
}

void Armature::onEnter() { Node::onEnter(); }

void Armature::update(float dt) { _animation->update(dt); }

void Armature::draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) {
    SpriteFrame* frame = nullptr;
    ArmaturePose pose = _animation->pose();
    if (!_data)
        frame = SpriteFrame::placeholder();
    else if (pose.image)
        frame =
            frameAt(_animation->getCurrentMovementIndex(), _animation->getCurrentFrameIndex(), *pose.image);
    if (!frame) return;
    // The two opacities multiply on a 0 to 255 scale and the fraction is cut: 200 under a
    // displayed opacity of 128 gives 100.
    const uint8_t alpha = uint8_t(std::clamp(pose.opacity, 0.f, 255.f) * getDisplayedOpacity() / 255);
    if (alpha == 0) return;
    const Size size = frame->getOriginalSize();
    const Vec2 anchor = getAnchorPointInPoints();
    // Read from right to left: the picture is centred on the origin, scaled, turned, then moved to
    // the anchor point plus the pose's offset. In another order the offset would be scaled or
    // turned as well. The angle is negated because the export counts degrees clockwise.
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
    out.text("armature", _armatureName);
    out.text("movement", _animation->getCurrentMovementID());
}

}  // namespace sky
