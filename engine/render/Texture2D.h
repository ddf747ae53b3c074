#pragma once
// A picture in memory: straight (non-premultiplied) RGBA8 pixels, row 0 at
// the top. Renderers upload it on first use and keep their handle in
// `backendData`; `generation` changes whenever the pixels do.
//
// A picture loaded from a PNG or JPEG file may hold only the file's bytes
// and the size its header declares until something reads its pixels: the
// headless host draws into a renderer that never does, and decoding a
// stage's pictures costs as much as playing its battle.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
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
    // A picture file's bytes, decoded when its pixels are first read. The
    // size is what the file's header declares; bytes that turn out not to
    // decode to it give the placeholder of that size (with a log line).
    // Autoreleased; null when the size is outside 1..kMaxImageSide.
    static Texture2D* createWithEncodedPicture(int width, int height, std::string encoded, std::string name);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    const std::string& getName() const { return _name; }
    // Decodes a picture still held as its file's bytes, once, whichever
    // thread asks first; the bytes are dropped then.
    const std::vector<std::uint8_t>& getPixels() const
    {
        if (_decodePending.load(std::memory_order_acquire)) decodePendingPicture();
        return _pixels;
    }
    bool isDecoded() const { return !_decodePending.load(std::memory_order_acquire); }
    bool isPlaceholder() const;
    // What the picture holds now: its pixels once decoded, its file's
    // bytes before.
    std::size_t heldBytes() const;

    // Replaces the pixels (context rebuild, re-rendered text); bumps the generation.
    bool setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Replaces the picture by a file's bytes to decode on first use; bumps
    // the generation. False (nothing changed) for a size outside
    // 1..kMaxImageSide or no bytes.
    bool setEncodedPicture(int width, int height, std::string encoded);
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
    void decodePendingPicture() const;

    int _width = 0;
    int _height = 0;
    std::string _name;
    unsigned _generation = 0;
    mutable std::uint64_t _lastWanted = 0;

    // Decoding fills these in from a const reader, under the lock.
    mutable std::mutex _pictureLock;
    mutable std::atomic<bool> _decodePending{false};
    mutable std::string _encoded;
    mutable std::vector<std::uint8_t> _pixels;
    mutable bool _placeholder = false;
};

} // namespace engine
