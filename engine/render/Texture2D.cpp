/*
 * Keeps a picture in one of two forms: RGBA pixels, or a file's encoded bytes that become pixels
 * on the first getPixels call. Each factory names a new object, fills it through setPixels or
 * setEncodedPicture, and hands it out autoreleased, or deletes it when the setter refuses.
 * `_decodePending` tells which form is current. It changes under `_pictureLock` together with the
 * buffers, while getPixels tests it without the lock and enters decodePendingPicture only when it
 * is set.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/render/ImageLoader.h"

#include <new>

namespace engine {
namespace {

std::vector<std::uint8_t> magentaPixels(int width, int height)
{
    // The sides are cast before multiplying so that the product is computed in size_t.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 1] = 0;
        pixels[i + 2] = 255;
        pixels[i + 3] = 255;
    }
    return pixels;
}

} // namespace

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
{
    auto* t = new (std::nothrow) Texture2D();
    if (!t) {
        return nullptr;
    }
    t->_name = std::move(name);
    if (!t->setPixels(width, height, std::move(rgba))) {
        // The object is not in the autorelease pool yet, so it can be deleted directly;
        // autorelease has to stay after this check.
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createPlaceholder(int width, int height, std::string name)
{
    // Checked before magentaPixels allocates, because a negative side cast to size_t would ask for
    // an enormous buffer.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return nullptr;
    }
    Texture2D* t = createWithPixels(width, height, magentaPixels(width, height), std::move(name));
    if (t) {
        // Set only now, because setPixels, which createWithPixels goes through, clears the flag.
        t->_placeholder = true;
    }
    return t;
}

Texture2D* Texture2D::createWithEncodedPicture(int width, int height, std::string encoded, std::string name)
{
    auto* t = new (std::nothrow) Texture2D();
    if (!t) {
        return nullptr;
    }
    t->_name = std::move(name);
    if (!t->setEncodedPicture(width, height, std::move(encoded))) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool Texture2D::isPlaceholder() const
{
    std::lock_guard<std::mutex> lock(_pictureLock);
    return _placeholder;
}

std::size_t Texture2D::heldBytes() const
{
    std::lock_guard<std::mutex> lock(_pictureLock);
    // Whichever form is current, the other buffer is empty, so the sum counts just what is held.
    return _encoded.size() + _pixels.size();
}

bool Texture2D::setPixels(int width, int height, std::vector<std::uint8_t> rgba)
{
    // A 2 x 3 picture must bring exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    std::lock_guard<std::mutex> lock(_pictureLock);
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    _placeholder = false;
    // Swapping with a temporary gives the memory back, where clear() could keep the capacity.
    std::string().swap(_encoded);
    // The release store pairs with the acquire load in getPixels: a reader that sees false also
    // sees the pixels moved in above.
    _decodePending.store(false, std::memory_order_release);
    ++_generation;
    return true;
}

bool Texture2D::setEncodedPicture(int width, int height, std::string encoded)
{
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide || encoded.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(_pictureLock);
    _width = width;
    _height = height;
    std::vector<std::uint8_t>().swap(_pixels);
    _encoded = std::move(encoded);
    _placeholder = false;
    _decodePending.store(true, std::memory_order_release);
    ++_generation;
    return true;
}

// Leaves the generation alone, since setEncodedPicture already counted this picture when its bytes
// came in.
void Texture2D::decodePendingPicture() const
{
    std::lock_guard<std::mutex> lock(_pictureLock);
    if (!_decodePending.load(std::memory_order_relaxed)) {
        return;  // another thread decoded it while this one waited
    }
    DecodedImage image;
    std::string problem;
    // Success is judged below by `problem` being empty, so a decode that works but gives another
    // size has to fill it in too.
    if (decodeImageBytes(_encoded, _name, image, problem) && (image.width != _width || image.height != _height)) {
        problem = "picture '" + _name + "' decodes to " + std::to_string(image.width) + " x " +
                  std::to_string(image.height) + " but its header declares " + std::to_string(_width) + " x " +
                  std::to_string(_height);
    }
    if (problem.empty()) {
        _pixels = std::move(image.rgba);
    } else {
        // Sprites have been laid out by the declared size already: keep it,
        // and show plainly that the picture is missing.
        logError("TextureCache: %s; drawn as a %d x %d placeholder", problem.c_str(), _width, _height);
        _pixels = magentaPixels(_width, _height);
        _placeholder = true;
    }
    std::string().swap(_encoded);
    _decodePending.store(false, std::memory_order_release);
}

} // namespace engine
