#pragma once
// Turns UTF-8 text into white pictures whose alpha is the glyph coverage, so
// that a vertex colour tints them. Any font name works: a font file of the
// content (a resource name found through the search paths, never a path
// outside the resource and writable folders) is used as it is, and every
// other name ("Arial", "") is looked up through fontconfig among installed
// fonts that cover Chinese, because Chinese text is shown everywhere (a fixed
// list of font files when fontconfig finds none).
#include "engine/base/Geometry.h"
#include "engine/platform/MappedFile.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Texture2D;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextStyle {
    std::string fontName;
    float fontSize = 12;
    // Zero width: one line per '\n', as wide as the text. A positive width
    // wraps lines to it (at spaces where there are any, else between
    // characters); a positive height fixes the picture's height, cutting
    // lines that do not fit.
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;
};

struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight RGBA, row 0 at the top
};

class TextRasterizer {
public:
    static TextRasterizer& shared();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // False (with nothing drawn) for empty text or when no font can be
    // opened; the bitmap is then empty but keeps the style's dimensions.
    bool render(const std::string& utf8, const TextStyle& style, TextBitmap& out);
    // A new autoreleased texture of the rendered text; null when render fails.
    Texture2D* createTexture(const std::string& utf8, const TextStyle& style);
    // The size render would produce, without drawing.
    Size measure(const std::string& utf8, const TextStyle& style);

    // The font file a name resolves to; empty when no font is installed.
    std::string resolveFontPath(const std::string& fontName);

    // Cuts an incomplete multi-byte sequence off the end (a byte-counted cut
    // of CJK text), replaces other malformed bytes with U+FFFD and stops at
    // an embedded NUL.
    static std::string sanitizeUtf8(const std::string& text);

private:
    TextRasterizer() = default;
    TTF_Font* fontFor(const TextStyle& style);
    struct Line {
        std::string text;
        int width = 0;
    };
    bool layout(TTF_Font* font, const std::string& text, const TextStyle& style, std::vector<Line>& lines,
                int& width, int& height);

    bool _initialised = false;
    bool _initFailed = false;
    // Opens the font file at `path` at one size, reading it from memory.
    TTF_Font* openFont(const std::string& path, int pointSize);

    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
    // The font files the fonts read, mapped once for every size opened: a
    // font read from a stream seeks and reads the file for each new glyph.
    // The destructor closes the fonts before these are unmapped.
    std::map<std::string, MappedFile> _fontFiles;
    std::map<std::string, std::string> _resolvedNames;
};

} // namespace engine
