/*
 * Implements the buttons a menu presses: a callback holder, and a variant that shows one of up to
 * three child pictures. Changes of the selected or enabled state, and of a picture, end in
 * updateImages, which picks the visible child. The picture slots are plain pointers to children,
 * so replaceImage keeps slots and child list in step.
 */
#include "engine/render/MenuItem.h"

#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

namespace sky {

namespace {
// An image gets the tag of the slot that first adds it as a child; filling a second slot with it
// does not change the tag.
constexpr int kNormalTag = 0x5ca1;
constexpr int kSelectedTag = 0x5ca2;
constexpr int kDisabledTag = 0x5ca3;
}  // namespace

bool MenuItem::init(MenuCallback callback) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove this item's panel
    MenuCallback cb = _callback;  // and may replace the callback itself
    cb(this);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, MenuCallback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    return createObject<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    // A missing normal picture becomes an empty sprite, so there is a child to show and take a
    // size from.
    setNormalImage(normal ? normal : Sprite::create());
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (slot == image) return;
    Node* old = slot;
    // The slot changes before inUse runs, so the old image counts as used only if another slot
    // holds it. With A as both normal and selected, setting selected to B keeps A; replacing
    // normal as well then removes it.
    slot = image;
    // One picture may fill several slots (a check box that looks the same when pressed): it stays a
    // child until no slot uses it any more.
    auto inUse = [this](Node* n) { return n == _normal || n == _selectedImage || n == _disabled; };
    if (old && !inUse(old)) removeChild(old, true);
    // An image already filling another slot is a child and must not be added twice. One from
    // another parent is detached without cleanup, since it is only moving.
    if (image && image->getParent() != this) {
        image->setAnchorPoint(Vec2::ZERO);
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        addChild(image, 0, tag);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image, kNormalTag);
    // Only the normal picture sets the size, so the touch box stays the same while another picture
    // shows.
    if (_normal) setContentSize(_normal->getContentSize());
    updateImages();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image, kSelectedTag);
    updateImages();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabled, image, kDisabledTag);
    updateImages();
}

// A disabled item without a disabled picture shows the normal one, even if still selected. A
// pressed item without a selected picture does the same.
void MenuItemSprite::updateImages() {
    Node* shown = _normal;
    if (!isEnabled() && _disabled)
        shown = _disabled;
    else if (isEnabled() && isSelected() && _selectedImage)
        shown = _selectedImage;
    // Compares pictures, not slots, so one picture filling two slots gets the same answer both
    // times.
    for (Node* n : {_normal, _selectedImage, _disabled})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    // The base call stores the flag that updateImages reads, so it must come first; unselected and
    // setEnabled keep the same order.
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     MenuCallback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, MenuCallback callback) {
    return createObject<MenuItemImage>(normalFile, selectedFile, disabledFile, std::move(callback));
}

bool MenuItemImage::init(const std::string& normalFile, const std::string& selectedFile,
                         const std::string& disabledFile, MenuCallback callback) {
    Node* normal = Sprite::create(normalFile);
    // An empty name leaves the slot null, which makes updateImages fall back to the normal
    // picture.
    Node* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    Node* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    return MenuItemSprite::init(normal, selected, disabled, std::move(callback));
}

}  // namespace sky
