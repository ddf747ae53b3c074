#pragma once
// A picture in memory: straight (non-premultiplied) RGBA8 pixels, row 0 at
// the top. Renderers upload it on first use and keep their handle in
// `backendData`; `generation` changes whenever the pixels do.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D : public Ref {
public:
    // Autoreleased; null when the size is not positive or the pixel count
    // does not match width × height × 4.
    static Texture2D* createWithPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                       std::string name);
    // A flat magenta picture of the given size, for content that is not there.
    static Texture2D* createPlaceholder(int width, int height, std::string name);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    const std::string& getName() const { return _name; }
    const std::vector<std::uint8_t>& getPixels() const { return _pixels; }
    bool isPlaceholder() const { return _placeholder; }

    // Replaces the pixels (context rebuild, re-rendered text); bumps the generation.
    bool setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    unsigned getGeneration() const { return _generation; }

    // When a cache last handed the picture out, on the caches' clock: of the
    // pictures nothing shows any more, the purge keeps the latest wanted.
    std::uint64_t getLastWanted() const { return _lastWanted; }
    void setLastWanted(std::uint64_t stamp) const { _lastWanted = stamp; }

    struct BackendData {
        virtual ~BackendData() = default;
    };
    // Owned by whichever renderer uploaded the texture. Mutable because
    // renderers draw const textures and cache their upload here.
    mutable std::unique_ptr<BackendData> backendData;

private:
    Texture2D() = default;
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::string _name;
    unsigned _generation = 0;
    bool _placeholder = false;
    mutable std::uint64_t _lastWanted = 0;
};

} // namespace engine
