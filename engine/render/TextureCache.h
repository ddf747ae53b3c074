#pragma once
// Shared textures by resource name. Pictures are decoded (PNG, JPEG) through
// SDL2_image without any window.
#include <string>
#include <unordered_map>

namespace engine {

class Texture2D;

class TextureCache {
public:
    static TextureCache& shared();

    // The cached texture for a resource name (or absolute path), loading it on
    // first use. Null, with one log line naming the file, when it is missing
    // or cannot be decoded. The cache keeps its own reference.
    Texture2D* addImage(const std::string& name);
    Texture2D* textureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    // Drops the cache's references; textures still used elsewhere survive.
    void removeAllTextures();
    // Frees every texture only the cache holds; returns how many.
    std::size_t removeUnusedTextures();
    bool holds(const Texture2D* texture) const;
    // Decodes every cached texture again from its file (after a context loss).
    void reloadAllTextures();
    std::size_t count() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::unordered_map<std::string, Texture2D*> _textures;
};

// Decodes one picture file into a new autoreleased texture; null (with a log
// line) on failure.
Texture2D* loadTextureFromFile(const std::string& absolutePath, const std::string& name);

} // namespace engine
