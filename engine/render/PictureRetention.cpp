#include "engine/render/PictureRetention.h"

#include "engine/render/Texture2D.h"

#include <algorithm>

namespace engine {

std::size_t pictureBytes(const Texture2D& texture)
{
    return texture.heldBytes();
}

std::unordered_set<const Texture2D*> picturesToKeep(std::vector<const Texture2D*> idle, std::size_t budgetBytes)
{
    std::sort(idle.begin(), idle.end());
    idle.erase(std::unique(idle.begin(), idle.end()), idle.end());
    // The stamps are distinct for pictures handed out, so the order does not
    // depend on where the pictures lie in memory; ties (never handed out)
    // fall back to the name.
    std::sort(idle.begin(), idle.end(), [](const Texture2D* a, const Texture2D* b) {
        if (a->getLastWanted() != b->getLastWanted()) return a->getLastWanted() > b->getLastWanted();
        return a->getName() < b->getName();
    });
    std::unordered_set<const Texture2D*> kept;
    std::size_t left = budgetBytes;
    for (const Texture2D* picture : idle) {
        const std::size_t bytes = pictureBytes(*picture);
        if (bytes > left) continue;
        left -= bytes;
        kept.insert(picture);
    }
    return kept;
}

} // namespace engine
