#pragma once
// A holder of one shared texture for sprites that use it. It does not batch
// anything itself: the sprites made from its texture live wherever they are
// added.
#include "engine/nodes/Node.h"

#include <string>

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    // Null when the picture cannot be loaded. The capacity is a hint only.
    static SpriteBatchNode* createWithFile(const std::string& file, unsigned capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = 29);
    ~SpriteBatchNode() override;

    const char* getKindName() const override { return "spriteBatch"; }
    Texture2D* getTexture() const { return _texture; }

protected:
    SpriteBatchNode() = default;
    bool initWithTexture(Texture2D* texture);

private:
    Texture2D* _texture = nullptr;  // retained
};

} // namespace engine
