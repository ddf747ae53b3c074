/*
 * Keeps the press state and callback of a menu entry and shows that state through up to three
 * picture children. Both ways of building an image item, from file names or from finished nodes,
 * end in initWithNodes, which hands each picture to its slot through replaceImage. Every change of
 * a flag or a picture then runs updateImages, which picks the one to show. A press from the menu
 * arrives as selected(), then unselected(), then activate(), which runs the callback.
 */
#include "engine/nodes/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

#include <new>

namespace engine {

MenuItem::~MenuItem() = default;

bool MenuItem::initWithCallback(Callback callback)
{
    if (!Node::init()) {
        return false;
    }
    _callback = std::move(callback);
    return true;
}

void MenuItem::activate()
{
    if (!_enabled || !_callback) {
        return;
    }
    // The callback may remove the item from its menu, which can drop the last other reference;
    // this one lasts until the function returns.
    RefPtr<MenuItem> keepAlive(this);
    // A copy, so a callback that replaces or clears the item's callback does
    // not destroy the function while it runs.
    Callback callback = _callback;
    callback(this);
}

void MenuItem::selected() { _selected = true; }
void MenuItem::unselected() { _selected = false; }
void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const
{
    // The test runs in the item's own space, so a rotated or scaled item is hit on its actual
    // shape and not on the upright box around it.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Callback callback)
{
    return create(normalImage, selectedImage, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, Callback callback)
{
    Sprite* normal = Sprite::create(normalImage);
    if (!normal) {
        logError("MenuItemImage: normal picture \"%s\" missing; no item made", normalImage.c_str());
        return nullptr;
    }
    Sprite* pressed = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Sprite* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    return createWithNodes(normal, pressed, disabled, std::move(callback));
}

MenuItemImage* MenuItemImage::createWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback)
{
    auto* item = new (std::nothrow) MenuItemImage();
    if (item && item->initWithNodes(normal, selected, disabled, std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback)
{
    if (!normal) {
        logError("MenuItemImage: no normal picture");
        return false;
    }
    if (!initWithCallback(std::move(callback))) {
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is a reference to the member itself, so clearing or filling it here changes the item
// directly. Passing the picture already in the slot does nothing.
void MenuItemImage::replaceImage(Node*& slot, Node* image, int zOrder)
{
    if (image == slot) {
        return;
    }
    if (slot) {
        // Removal can destroy the old picture, because the slot holds no reference of its own; the
        // pointer is cleared right after so that it cannot dangle.
        removeChild(slot, true);
        slot = nullptr;
    }
    if (image) {
        // addChild would refuse such a node without telling the caller, and the slot would then
        // point at a node this item does not hold. One node given for two slots is refused the
        // second time, being a child by then.
        if (image->getParent()) {
            logError("MenuItemImage: picture already has a parent; not used");
            return;
        }
        // The pictures fill the item's box from its lower-left corner.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image, zOrder);
        slot = image;
    }
}

void MenuItemImage::setNormalImage(Node* image)
{
    if (!image) {
        logError("MenuItemImage: the normal picture cannot be removed");
        return;
    }
    replaceImage(_normal, image, 0);
    if (_normal) {
        setContentSize(_normal->getContentSize());
    }
    // The new picture may not be the one to show: replaced while the item is pressed, it is hidden
    // at once if a pressed picture exists.
    updateImages();
}

void MenuItemImage::setSelectedImage(Node* image)
{
    replaceImage(_selectedImage, image, 0);
    updateImages();
}

void MenuItemImage::setDisabledImage(Node* image)
{
    replaceImage(_disabled, image, 0);
    updateImages();
}

void MenuItemImage::selected()
{
    // The flag must change first, since updateImages reads it back through isSelected().
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected()
{
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImages();
}

// Disabled wins over selected, and a state without a picture falls back to the normal one. A
// disabled item that is also selected and has no disabled picture shows the normal picture, not
// the pressed one.
void MenuItemImage::updateImages()
{
    Node* shown = _normal;
    if (!isEnabled()) {
        if (_disabled) {
            shown = _disabled;
        }
    } else if (isSelected() && _selectedImage) {
        shown = _selectedImage;
    }
    for (Node* image : {_normal, _selectedImage, _disabled}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

} // namespace engine
