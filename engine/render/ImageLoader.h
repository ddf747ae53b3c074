#pragma once
// Picture files (PNG, JPEG, and whatever else SDL2_image reads) decoded into
// straight-alpha RGBA8 pixels, row 0 at the top. No window or renderer is
// needed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Pictures wider or taller than this are refused before they are decoded.
constexpr int kMaxImageSide = 8192;
// Picture files larger than this are not read.
constexpr std::size_t kMaxImageFileBytes = 64u * 1024u * 1024u;

// False, with one log line naming `displayName` and the problem, when the
// bytes are not a picture, or one larger than kMaxImageSide.
bool decodeImageBytes(const std::string& bytes, const std::string& displayName, DecodedImage& out);
// The same without the log line: `problem` says what went wrong, naming
// `displayName`.
bool decodeImageBytes(const std::string& bytes, const std::string& displayName, DecodedImage& out,
                      std::string& problem);

// What a picture file's header tells before anything is decoded.
enum class PictureHeader {
    Sized,     // a PNG or JPEG declaring a size within 1..kMaxImageSide
    TooLarge,  // declaring more than kMaxImageSide (logged, naming the file)
    Unsized,   // another format, or a header without a usable size
};
PictureHeader readPictureHeader(const std::string& bytes, const std::string& displayName, int& width,
                                int& height);

// A new autoreleased texture from a picture file's bytes: a sized PNG or
// JPEG keeps its bytes until its pixels are read; anything else is decoded
// now. Null (with a log line) when it is refused or cannot be decoded.
Texture2D* loadTextureFromBytes(std::string bytes, const std::string& name);

} // namespace engine
