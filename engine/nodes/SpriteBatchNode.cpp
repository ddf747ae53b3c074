/*
 * Creates a node that holds one texture, loaded by file name or passed in, and keeps it retained
 * until the node is destroyed.
 */
#include "engine/nodes/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <new>

namespace engine {

SpriteBatchNode* SpriteBatchNode::createWithFile(const std::string& file, unsigned capacity)
{
    Texture2D* texture = TextureCache::shared().addImage(file);
    if (!texture) {
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

// The capacity is accepted but ignored, so any value gives the same node.
SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned)
{
    // Checked here because initWithTexture retains the texture without testing it for null.
    if (!texture) {
        logError("SpriteBatchNode::createWithTexture: null texture");
        return nullptr;
    }
    auto* batch = new (std::nothrow) SpriteBatchNode();
    if (batch && batch->initWithTexture(texture)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

SpriteBatchNode::~SpriteBatchNode()
{
    // The texture is still null when initialisation failed before retaining it.
    if (_texture) {
        _texture->release();
    }
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture)
{
    if (!Node::init()) {
        return false;
    }
    texture->retain();
    _texture = texture;
    return true;
}

} // namespace engine
