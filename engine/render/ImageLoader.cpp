/*
 * Turns the bytes of an encoded picture into a texture or into plain RGBA pixels, refusing
 * pictures whose sides exceed kMaxImageSide. loadTextureFromBytes first reads the size from the
 * header: a sized picture is handed to the texture still encoded, a too large one is refused, and
 * anything else is decoded right away through SDL_image. decodeImageBytes checks the size before
 * decoding and again afterwards, because some formats reveal it only then.
 */
#include "engine/render/ImageLoader.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

std::uint32_t bigEndian32(const unsigned char* p)
{
    // Each byte is widened before the shift, since a first byte of 128 or more shifted by 24 would
    // not fit an int. The bytes 00 00 03 20 give 3 * 256 + 32 = 800.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The size a PNG or JPEG header declares, read before decoding so that a
// tiny file claiming a gigantic picture never gets its pixels allocated.
// False when the format is neither or the header gives no size.
bool declaredSize(const std::string& bytes, long& width, long& height)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG starts with 8 signature bytes, a 4-byte chunk length and the chunk name at 12, then
    // width at 16 and height at 20. That is why 24 bytes are needed.
    if (n >= 24 && std::memcmp(p, pngSignature, 8) == 0 && std::memcmp(p + 12, "IHDR", 4) == 0) {
        width = static_cast<long>(bigEndian32(p + 16));
        height = static_cast<long>(bigEndian32(p + 20));
        return true;
    }
    if (n >= 4 && p[0] == 0xff && p[1] == 0xd8) {
        // Walk the marker segments up to the first start-of-frame.
        std::size_t i = 2;
        while (i + 4 <= n) {
            if (p[i] != 0xff) {
                return false;
            }
            const unsigned char marker = p[i + 1];
            if (marker == 0xff) {
                ++i;  // fill byte
                continue;
            }
            if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
                i += 2;  // markers without a length
                continue;
            }
            // The length counts its own two bytes but not the marker's two. A segment at 2 with
            // length 16 therefore ends at 2 + 2 + 16 = 20, where the next marker is expected.
            const std::size_t length = (std::size_t(p[i + 2]) << 8) | p[i + 3];
            // 0xc4, 0xc8 and 0xcc lie in the same range but are not frame headers, so reading a
            // size from them would give nonsense.
            const bool startOfFrame =
                marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
            if (startOfFrame) {
                if (i + 9 > n) {
                    return false;
                }
                // After the marker (2 bytes), the length (2) and the sample precision (1) comes
                // the height, then the width. The bytes 01 e0 03 20 mean height 480 and width 800.
                height = (long(p[i + 5]) << 8) | p[i + 6];
                width = (long(p[i + 7]) << 8) | p[i + 8];
                return true;
            }
            // A length below 2 cannot even cover its own field, so the header is treated as giving
            // no size.
            if (length < 2) {
                return false;
            }
            i += 2 + length;
        }
    }
    return false;
}

bool tooLarge(long width, long height)
{
    return width > kMaxImageSide || height > kMaxImageSide;
}

void initialiseDecoders()
{
    // A static local is initialised once, even when several threads arrive together, so later
    // calls cost next to nothing.
    static const bool done = [] {
        // Loads the PNG and JPEG decoders now rather than on the first picture;
        // IMG_Load would still try them lazily if this failed.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // Text beyond 1023 characters is cut off, so a very long name shortens the message and cannot
    // overrun the buffer.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string tooLargeProblem(const std::string& name, long width, long height)
{
    return formatted("picture '%s' refused: %ld x %ld is larger than %d x %d", name.c_str(), width, height,
                     kMaxImageSide, kMaxImageSide);
}

} // namespace

// Sets width and height only when it returns Sized. TooLarge has already been logged, while
// Unsized is silent and leaves the verdict to a real decode.
PictureHeader readPictureHeader(const std::string& bytes, const std::string& displayName, int& width, int& height)
{
    long declaredWidth = 0;
    long declaredHeight = 0;
    if (!declaredSize(bytes, declaredWidth, declaredHeight)) {
        return PictureHeader::Unsized;
    }
    if (tooLarge(declaredWidth, declaredHeight)) {
        logError("TextureCache: %s", tooLargeProblem(displayName, declaredWidth, declaredHeight).c_str());
        return PictureHeader::TooLarge;
    }
    // A declared side of 0 is no usable size, so the caller goes on to the decoder, which reports
    // the problem.
    if (declaredWidth <= 0 || declaredHeight <= 0) {
        return PictureHeader::Unsized;
    }
    width = static_cast<int>(declaredWidth);
    height = static_cast<int>(declaredHeight);
    return PictureHeader::Sized;
}

bool decodeImageBytes(const std::string& bytes, const std::string& displayName, DecodedImage& out)
{
    std::string problem;
    if (!decodeImageBytes(bytes, displayName, out, problem)) {
        logError("TextureCache: %s", problem.c_str());
        return false;
    }
    return true;
}

// Fills out only on success; on failure it is left untouched and problem says why. Nothing is
// logged here, that is left to the overload without problem.
bool decodeImageBytes(const std::string& bytes, const std::string& displayName, DecodedImage& out,
                      std::string& problem)
{
    const char* name = displayName.c_str();
    long declaredWidth = 0;
    long declaredHeight = 0;
    if (declaredSize(bytes, declaredWidth, declaredHeight) && tooLarge(declaredWidth, declaredHeight)) {
        problem = tooLargeProblem(displayName, declaredWidth, declaredHeight);
        return false;
    }

    initialiseDecoders();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream whether or not decoding works, so it must not be
    // closed again here.
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded) {
        problem = formatted("cannot decode picture '%s': %s", name, IMG_GetError());
        return false;
    }
    if (tooLarge(decoded->w, decoded->h) || decoded->w <= 0 || decoded->h <= 0) {
        problem = formatted("picture '%s' refused: %d x %d is outside 1..%d per side", name, decoded->w,
                            decoded->h, kMaxImageSide);
        SDL_FreeSurface(decoded);
        return false;
    }
    // RGBA32 is R, G, B, A in memory order on every machine; SDL keeps alpha
    // straight and turns a colour key into transparent pixels. Most pictures
    // (PNG with alpha) decode as RGBA32 already and are taken as they are.
    SDL_Surface* rgba = decoded;
    // A picture with a colour key is converted even when its format already matches, because the
    // conversion is what writes the transparency into the alpha bytes.
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_HasColorKey(decoded)) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        // The source is freed even if the conversion failed, so the null check below has nothing
        // left to release.
        SDL_FreeSurface(decoded);
    }
    if (!rgba) {
        problem = formatted("cannot convert picture '%s' to RGBA: %s", name, SDL_GetError());
        return false;
    }

    out.width = rgba->w;
    out.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    const std::size_t rows = static_cast<std::size_t>(rgba->h);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // SDL may pad rows: at a width of 5 a row holds 20 bytes, but the pitch can be larger. Equal
    // sizes allow one copy; otherwise the rows are copied one by one without the padding.
    if (static_cast<std::size_t>(rgba->pitch) == rowBytes) {
        out.rgba.assign(src, src + rowBytes * rows);
    } else {
        out.rgba.resize(rowBytes * rows);
        for (std::size_t y = 0; y < rows; ++y)
            std::memcpy(out.rgba.data() + rowBytes * y, src + static_cast<std::size_t>(rgba->pitch) * y, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// Returns null when the picture is refused or cannot be decoded; the reason is in the log by then.
Texture2D* loadTextureFromBytes(std::string bytes, const std::string& name)
{
    int width = 0;
    int height = 0;
    switch (readPictureHeader(bytes, name, width, height)) {
    case PictureHeader::Sized:
        // The header has been read by now, so the bytes can be moved into the texture without a
        // copy. No pixels are decoded in this function on this path.
        return Texture2D::createWithEncodedPicture(width, height, std::move(bytes), name);
    case PictureHeader::TooLarge:
        return nullptr;  // logged
    case PictureHeader::Unsized:
        break;
    }
    DecodedImage image;
    if (!decodeImageBytes(bytes, name, image)) {
        return nullptr;
    }
    return Texture2D::createWithPixels(image.width, image.height, std::move(image.rgba), name);
}

} // namespace engine
