#pragma once
// Menu items: a node that can be pressed (selected), released over (fires its
// callback) and enabled or disabled. The image item shows a normal picture,
// a pressed one while held, and optionally a disabled one.
#include "engine/nodes/Node.h"

#include <functional>
#include <string>

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    ~MenuItem() override;
    bool initWithCallback(Callback callback);
    const char* getKindName() const override { return "menu_item"; }

    void setCallback(Callback callback) { _callback = std::move(callback); }
    // Fires the callback if the item is enabled; the item stays alive until
    // the callback returns, even if the callback removes it.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // The item's box in its parent's space (what a touch must hit).
    Rect rect() const { return boundingBox(); }
    // Whether a world point lies on the item (edges count).
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    MenuItem() = default;

private:
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

class MenuItemImage : public MenuItem {
public:
    // Pictures are loaded through the texture cache. Null when the normal
    // picture is missing (the cache names the file); a missing pressed or
    // disabled picture only leaves that state showing the normal one.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Callback callback);
    // From nodes already made (sprites, usually); the normal one is required.
    static MenuItemImage* createWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);

    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }
    // The content size follows the normal picture.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemImage() = default;

private:
    void replaceImage(Node*& slot, Node* image, int zOrder);
    void updateImages();

    // Children of the item; the tree holds them.
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

} // namespace engine
