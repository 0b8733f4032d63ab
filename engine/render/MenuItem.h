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

    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    /// Runs the callback (with this item) if enabled. The item is kept alive until it returns,
    /// so the callback may remove the item or its whole panel.
    virtual void activate();
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(MenuCallback callback) { _callback = std::move(callback); }

    /// The item's box in its own space (origin, content size).
    Rect rect() const { return Rect(Vec2::ZERO, getContentSize()); }

    const char* getTypeName() const override { return "MenuItem"; }

private:
    MenuCallback _callback;
    bool _enabled = true;
    bool _selected = false;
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
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    const char* getTypeName() const override { return "MenuItemSprite"; }

private:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImages();

    Node* _normal = nullptr;  // children; owned by the tree
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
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
