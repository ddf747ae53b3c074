#pragma once
// Picture files (PNG, JPEG, and whatever else SDL2_image reads) decoded into
// straight-alpha RGBA8 pixels, row 0 at the top. No window or renderer is
// needed.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Pictures wider or taller than this are refused before they are decoded.
constexpr int kMaxImageSide = 8192;

// False, with one log line naming `displayName` and the problem, when the
// file cannot be read, is not a picture, or is larger than kMaxImageSide.
bool decodeImageFile(const std::string& absolutePath, const std::string& displayName, DecodedImage& out);
bool decodeImageBytes(const std::string& bytes, const std::string& displayName, DecodedImage& out);

} // namespace engine
