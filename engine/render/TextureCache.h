#pragma once
// Shared textures by resource name. Pictures are decoded (PNG, JPEG) through
// SDL2_image without any window; a PNG or JPEG is read and its header
// checked when it is added, and decoded when its pixels are first read.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture2D;

class TextureCache {
public:
    static TextureCache& shared();

    // The cached texture for a resource name (or absolute path), loading it on
    // first use. Null, with one log line naming the file, when it is missing,
    // refused, or not a picture; a PNG or JPEG whose header is sound but whose
    // data is not becomes a placeholder when its pixels are read (logged then).
    // The cache keeps its own reference.
    Texture2D* addImage(const std::string& name);
    Texture2D* textureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    // Drops the cache's references; textures still used elsewhere survive.
    void removeAllTextures();
    // Frees every texture only the cache holds, except those `keep` names;
    // returns how many.
    std::size_t removeUnusedTextures(const std::function<bool(const Texture2D*)>& keep = {});
    // The textures only the cache holds.
    std::vector<const Texture2D*> unusedTextures() const;
    // Stamps a texture as just handed out (the cache does it for its own
    // lookups; other caches do it for the pictures they hand out).
    void noteWanted(const Texture2D* texture);
    // How many bytes of pictures that nothing shows the purge after a scene
    // keeps for the next one (Director::purgeUnusedPictures), counting what
    // each holds: its pixels, or its file's bytes while still undecoded.
    void setIdlePictureBudget(std::size_t bytes) { _idlePictureBudget = bytes; }
    std::size_t idlePictureBudget() const { return _idlePictureBudget; }
    bool holds(const Texture2D* texture) const;
    // Reads every cached texture again from its file (after a context loss):
    // those with pixels are decoded again at once, the others when first read.
    void reloadAllTextures();
    std::size_t count() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::unordered_map<std::string, Texture2D*> _textures;
    std::uint64_t _clock = 0;
    // A short battle's decoded pictures (stage 101 decodes to about 7 MB),
    // and no more: a window keeps a second copy of each picture for its renderer, and a
    // session visiting every stage must stay small.
    std::size_t _idlePictureBudget = 8u << 20;
};

} // namespace engine
