/*
 * A node sized to the window that can take touches and the back key, with a variant that fills its
 * area with one colour. The enabled flags record what the layer wants: onEnter registers it with
 * the dispatchers accordingly, onExit removes it from both, and the setters act on a dispatcher at
 * once only while the layer is running. The coloured variant keeps its colour in the node's own
 * colour and opacity.
 */
#include "engine/nodes/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/Renderer.h"

#include <new>

namespace engine {

bool Layer::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::shared().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled)
{
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    // Off the stage only the flag changes; onEnter reads it later.
    if (!isRunning()) return;
    TouchDispatcher& touches = Director::shared().getTouchDispatcher();
    if (enabled) {
        // Checked first, so a layer that is already registered, perhaps with another priority, is
        // not added again.
        if (!touches.isRegistered(this)) touches.addTargetedDelegate(this, 0, false);
    } else {
        touches.removeDelegate(this);
    }
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (_keypadEnabled == enabled) return;
    _keypadEnabled = enabled;
    if (!isRunning()) return;
    KeyDispatcher& keys = Director::shared().getKeyDispatcher();
    if (enabled) {
        keys.addDelegate(this);
    } else {
        keys.removeDelegate(this);
    }
}

// By default no touch is claimed and the back key is ignored, so a subclass has to override these
// handlers as well as enable the input.
bool Layer::onTouchBegan(Touch*) { return false; }
void Layer::onTouchMoved(Touch*) {}
void Layer::onTouchEnded(Touch*) {}
void Layer::onTouchCancelled(Touch*) {}
void Layer::keyBackClicked() {}

void Layer::onEnter()
{
    // Registered before the children enter, so a child layer counts as newer
    // and is asked first among handlers of the same priority.
    Director& director = Director::shared();
    if (_touchEnabled && !director.getTouchDispatcher().isRegistered(this)) {
        director.getTouchDispatcher().addTargetedDelegate(this, 0, false);
    }
    if (_keypadEnabled) director.getKeyDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit()
{
    Director& director = Director::shared();
    // Removed whatever the flags say. The flags themselves stay set, so the layer is registered
    // again when it next enters.
    director.getTouchDispatcher().removeDelegate(this);
    director.getKeyDispatcher().removeDelegate(this);
    Node::onExit();
}

LayerColor* LayerColor::create(const Color4B& color)
{
    Size size = Director::shared().getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    LayerColor* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    // Alpha goes into the node's opacity, because Color3B has no room for it; draw joins the two
    // again.
    setOpacity(color.a);
    // Must follow Layer::init, which sets the window size and would otherwise overwrite this one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width)
{
    setContentSize(Size(width, getContentSize().height));
}

void LayerColor::changeHeight(float height)
{
    setContentSize(Size(getContentSize().width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height)
{
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const std::uint8_t opacity = getDisplayedOpacity();
    const Size& size = getContentSize();
    // Leaving on an empty size also protects the texture coordinates below, which divide by width
    // and height.
    if (opacity == 0 || size.width <= 0 || size.height <= 0) return;
    const Color3B rgb = getDisplayedColor();
    const Color4B color(rgb, opacity);
    const Vec2 local[4] = {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)};
    Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i].position = nodeToWorld.apply(local[i]);
        // v is flipped against y, as in LabelTTF: in a 200 by 100 layer the corner (200, 100) gets
        // (1, 0) and (0, 0) gets (0, 1).
        corners[i].texCoord = Vec2(local[i].x / size.width, 1.0f - local[i].y / size.height);
        corners[i].color = color;
    }
    DrawInfo info;
    info.kind = "color";
    renderer.drawQuad(nullptr, corners, info);
}

} // namespace engine
