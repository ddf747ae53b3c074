#pragma once
// Layer: a full-screen node positioned by its lower-left corner that can take
// touches and the back key. LayerColor: a layer that fills its box with a
// blended colour.
#include "engine/base/Color.h"
#include "engine/base/Create.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/TouchDelegate.h"
#include "engine/nodes/Node.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;
    const char* getKindName() const override { return "layer"; }

    // While running and enabled, the layer is a targeted touch handler of
    // priority 0 that does not swallow. A layer that also registers itself
    // explicitly (say at priority -1, swallowing) keeps that registration:
    // it is one handler and never gets a touch twice. Switching off removes
    // the layer as a handler, whichever way it was registered.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // While running and enabled, keyBackClicked() is called on the back key,
    // also while the director is paused.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return _keypadEnabled; }

    // Touch handlers; the default claims nothing.
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void keyBackClicked() override;

    // Registers the touch handler; off stage a layer takes no touches, so
    // leaving also drops any explicit registration of the layer itself.
    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;

private:
    bool _touchEnabled = false;
    bool _keypadEnabled = false;
};

class LayerColor : public Layer {
public:
    // At the window (design) size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    static LayerColor* create() { return create(Color4B(0, 0, 0, 0)); }
    bool initWithColor(const Color4B& color, float width, float height);
    const char* getKindName() const override { return "color_layer"; }

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    // A fully transparent layer draws nothing but keeps its size (and never
    // blocks touches: it takes none unless enabled).
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
};

} // namespace engine
