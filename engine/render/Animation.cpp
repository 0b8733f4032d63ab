/*
 * Fills and copies the frame list that an Animate plays; null frames passed in are dropped and so
 * add nothing to the duration.
 */
#include "engine/render/Animation.h"

#include "engine/render/TextureCache.h"

namespace sky {

Animation* Animation::create() { return createObject<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create();
    if (!a) return nullptr;
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    // The restore flag keeps its default, false; a caller that needs it sets it afterwards, as
    // Animate::reverse does.
    a->_delay = delayPerUnit;
    a->_loops = loops;
    return a;
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    addSpriteFrame(
        SpriteFrame::createWithTexture(t, Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh()))));
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) _frames.pushBack(frame);
}

Animation* Animation::clone() const {
    Animation* a = create();
    // The copy gets its own list but refers to the same frame objects.
    for (SpriteFrame* f : _frames) a->_frames.pushBack(f);
    a->_delay = _delay;
    a->_loops = _loops;
    a->_restore = _restore;
    return a;
}

}  // namespace sky
