#pragma once
// Buttons of a Menu. The menu selects an item while a touch holds it and activates it on a
// release inside; a disabled item is never activated.

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace sky {

class Sprite;

using MenuCallback = std::function<void(Ref*)>;

class MenuItem : public Node {
public:
    using Node::init;
    bool init(MenuCallback callback);

    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    /// Runs the callback (with this item) if enabled. The item is kept alive until it returns,
    /// so the callback may remove the item or its whole panel.
    virtual void activate();
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }

    /// The item's box in its own space (origin, content size).
    Rect rect() const { return Rect(Vec2::ZERO, getContentSize()); }

    const char* getTypeName() const override { return "MenuItem"; }

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// An item showing a normal sprite, and a selected (pressed) one while held; an optional
/// disabled sprite while disabled. Content size is the normal sprite's, anchor (0.5, 0.5).
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
    bool init(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    const char* getTypeName() const override { return "MenuItemSprite"; }

private:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImages();

    Node* normal_ = nullptr;  // children; owned by the tree
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

/// MenuItemSprite from picture files (a missing file shows the placeholder).
class MenuItemImage : public MenuItemSprite {
public:
    /// An empty `selectedFile` uses the normal picture for the pressed state too.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 MenuCallback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, MenuCallback callback);
    bool init(const std::string& normalFile, const std::string& selectedFile, const std::string& disabledFile,
              MenuCallback callback);

    const char* getTypeName() const override { return "MenuItemImage"; }
};

}  // namespace sky
