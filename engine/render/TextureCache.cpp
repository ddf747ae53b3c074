#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// A picture file's bytes, through the one open that finds it. False when it
// cannot be read: logged, with `whenMissing` for a file that is not there.
bool readPictureFile(const std::string& name, std::string& bytes, const std::string& whenMissing)
{
    std::string path;
    switch (FileUtils::shared().readContents(name, bytes, kMaxImageFileBytes, path)) {
    case FileUtils::ReadResult::Read:
        return true;
    case FileUtils::ReadResult::NotFound:
        logError("TextureCache: %s", whenMissing.c_str());
        return false;
    case FileUtils::ReadResult::Failed:
        break;  // logged
    }
    return false;
}

} // namespace

TextureCache& TextureCache::shared()
{
    // Never destroyed: textures may outlive static destruction order.
    static TextureCache* instance = new TextureCache();
    return *instance;
}

Texture2D* TextureCache::addImage(const std::string& name)
{
    if (Texture2D* cached = textureForKey(name)) {
        noteWanted(cached);
        return cached;
    }
    if (name.empty()) {
        logError("TextureCache: empty picture name");
        return nullptr;
    }
    std::string bytes;
    if (!readPictureFile(name, bytes, "picture '" + name + "' not found")) {
        return nullptr;
    }
    Texture2D* texture = loadTextureFromBytes(std::move(bytes), name);
    if (!texture) {
        return nullptr;
    }
    texture->retain();
    _textures[name] = texture;
    noteWanted(texture);
    return texture;
}

void TextureCache::noteWanted(const Texture2D* texture)
{
    if (texture) texture->setLastWanted(++_clock);
}

Texture2D* TextureCache::textureForKey(const std::string& name) const
{
    const auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& name)
{
    const auto it = _textures.find(name);
    if (it != _textures.end()) {
        it->second->release();
        _textures.erase(it);
    }
}

void TextureCache::removeAllTextures()
{
    for (auto& entry : _textures) {
        entry.second->release();
    }
    _textures.clear();
}

std::vector<const Texture2D*> TextureCache::unusedTextures() const
{
    std::vector<const Texture2D*> unused;
    for (const auto& entry : _textures) {
        if (entry.second->getReferenceCount() == 1) unused.push_back(entry.second);
    }
    return unused;
}

std::size_t TextureCache::removeUnusedTextures(const std::function<bool(const Texture2D*)>& keep)
{
    std::size_t freed = 0;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1 && !(keep && keep(it->second))) {
            it->second->release();
            it = _textures.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    return freed;
}

bool TextureCache::holds(const Texture2D* texture) const
{
    for (const auto& entry : _textures) {
        if (entry.second == texture) {
            return true;
        }
    }
    return false;
}

void TextureCache::reloadAllTextures()
{
    for (auto& [name, texture] : _textures) {
        std::string bytes;
        const std::string gone = "cannot reload '" + name + "': the picture is gone; keeping the old pixels";
        if (!readPictureFile(name, bytes, gone)) {
            continue;  // the texture keeps what it had
        }
        // A picture nothing has painted yet waits for its pixels to be read,
        // as it did before; one that was painted is decoded now, so that a
        // file gone bad leaves the pixels it had.
        int width = 0;
        int height = 0;
        const PictureHeader header = readPictureHeader(bytes, name, width, height);
        if (header == PictureHeader::TooLarge) {
            continue;  // logged; the texture keeps what it had
        }
        if (header == PictureHeader::Sized && !texture->isDecoded()) {
            texture->setEncodedPicture(width, height, std::move(bytes));
            continue;
        }
        DecodedImage image;
        if (!decodeImageBytes(bytes, name, image)) {
            continue;  // logged; the texture keeps what it had
        }
        texture->setPixels(image.width, image.height, std::move(image.rgba));
    }
}

} // namespace engine
