#include "engine/render/Texture2D.h"

#include <new>

namespace engine {

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
{
    auto* t = new (std::nothrow) Texture2D();
    if (!t) {
        return nullptr;
    }
    t->_name = std::move(name);
    if (!t->setPixels(width, height, std::move(rgba))) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createPlaceholder(int width, int height, std::string name)
{
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 1] = 0;
        pixels[i + 2] = 255;
        pixels[i + 3] = 255;
    }
    Texture2D* t = createWithPixels(width, height, std::move(pixels), std::move(name));
    if (t) {
        t->_placeholder = true;
    }
    return t;
}

bool Texture2D::setPixels(int width, int height, std::vector<std::uint8_t> rgba)
{
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    ++_generation;
    return true;
}

} // namespace engine
