#pragma once
// Shows part of a sprite's picture by a percentage (0–100): radial sweeps
// clockwise from 12 o'clock around the picture's centre, bar fills from the
// left. Progress actions drive it through PercentageNode.
#include "engine/actions/PercentageNode.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class Sprite;

class ProgressTimer : public Node, public PercentageNode {
public:
    enum class Type { Radial, Bar };

    // Radial, at 0 %, as large as the sprite; null (with a log line) for a
    // null sprite. The sprite is retained and drawn by the timer, not added
    // to the tree: its own position, anchor and parent do not matter.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    const char* getKindName() const override { return "progress"; }

    Type getType() const { return _type; }
    void setType(Type type) { _type = type; }
    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);

    // Clamped to 0–100; NaN reads as 0.
    float getPercentage() const override { return _percentage; }
    void setPercentage(float percentage) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // The outline drawn for the current percentage in node space: the centre
    // first, then the rim points clockwise (radial), or the four corners
    // (bar). Empty at 0 %.
    std::vector<Vertex> shapeVertices() const;

protected:
    ProgressTimer() = default;

private:
    Sprite* _sprite = nullptr;  // retained
    Type _type = Type::Radial;
    float _percentage = 0;
};

} // namespace engine
