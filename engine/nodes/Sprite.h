#pragma once
// A textured quad: a rectangle of a texture (fractional rectangles allowed,
// rotated sheet frames supported), flipped, tinted by the displayed colour
// and opacity.
//
// The drawn quad follows the texture rectangle only: setContentSize changes
// the node's box (anchor in points, bounding box) and never the picture.
// setTexture swaps only the texture and keeps the rectangle and content size.
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // An empty sprite: no texture, nothing drawn.
    static Sprite* create();
    // Loaded through the texture cache; null (the cache logs the file) when
    // the picture is missing or cannot be decoded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // The whole texture, or the given rectangle of it; null for a null texture.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From the sprite-frame cache; null (with a log line) when the name is unknown.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    const char* getKindName() const override { return "sprite"; }

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    Texture2D* getTexture() const { return _texture; }
    // Swaps only the texture: rectangle and content size stay. A sprite
    // that had no texture takes the whole new picture.
    virtual void setTexture(Texture2D* texture);
    // Sets the rectangle and makes it the content size.
    void setTextureRect(const Rect& rect, bool rotated = false);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    // Shows the frame: its texture, rectangle, trim offset and untrimmed size.
    virtual void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // The frame currently shown as an object (a new frame for sprites made
    // from files); autoreleased, null when there is no texture.
    SpriteFrame* displayFrame() const;

    bool isFlipX() const { return _flipX; }
    bool isFlipY() const { return _flipY; }
    void setFlipX(bool flip) { _flipX = flip; }
    void setFlipY(bool flip) { _flipY = flip; }

    // The file or frame name the picture came from (the tree dump shows it).
    const std::string& getPictureName() const { return _drawInfo.name; }
    void setPictureName(const std::string& name) { _drawInfo.name = name; }
    // What a draw of this picture tells the renderer; parts of an armature
    // draw with it too, so no frame copies the name.
    const DrawInfo& getDrawInfo() const { return _drawInfo; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // The four corners as drawn (bottom-left, bottom-right, top-left,
    // top-right), in node space, with texture coordinates.
    void quadCorners(Vertex corners[4]) const;

protected:
    Sprite() = default;

private:
    Texture2D* _texture = nullptr;  // retained
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _frameOffset;   // the trimmed rectangle's centre relative to the untrimmed centre
    Size _untrimmedSize; // the untrimmed size of the current rectangle
    bool _flipX = false;
    bool _flipY = false;
    const SpriteFrame* _shownFrame = nullptr;  // identity only, for isFrameDisplayed
    void computeQuadCorners(Vertex corners[4]) const;
    // The last quadCorners, and what it was worked out from besides the
    // rectangle (whose setters clear `valid`).
    struct CornerCache {
        Vertex corners[4];
        bool valid = false;
        const Texture2D* texture = nullptr;
        int textureWide = 0;
        int textureHigh = 0;
        bool flipX = false;
        bool flipY = false;
    };
    mutable CornerCache _cornerCache;
    DrawInfo _drawInfo{"sprite", std::string()};
};

} // namespace engine
