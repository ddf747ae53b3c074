#include "engine/render/TextRasterizer.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <sys/stat.h>

namespace engine {

namespace {

// Tried in order when fontconfig offers no font that covers Chinese. The
// first one covers Chinese.
const char* const kFallbackFonts[] = {
#ifdef __ANDROID__
    // The system's CJK fonts, newest first.
    "/system/fonts/NotoSansCJK-Regular.ttc",
    "/system/fonts/NotoSansSC-Regular.otf",
    "/system/fonts/DroidSansFallbackFull.ttf",
    "/system/fonts/DroidSansFallback.ttf",
#endif
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

constexpr int kMinPointSize = 1;
constexpr int kMaxPointSize = 512;
// Keeps a pathological wrap width or text from asking for a huge picture.
constexpr int kMaxBitmapSide = 8192;
constexpr long long kMaxBitmapPixels = 4096LL * 4096;

// A box side in whole pixels: 0 for none (zero, negative, NaN), capped.
int boxSide(float side)
{
    if (!(side > 0)) {
        return 0;
    }
    return side >= static_cast<float>(kMaxBitmapSide) ? kMaxBitmapSide : static_cast<int>(std::ceil(side));
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

#ifdef __ANDROID__
// The platform has no fontconfig: the fixed list of system fonts serves.
std::string fontconfigMatch(const std::string&)
{
    return {};
}
#else
// Whether a font file holds the glyph; Chinese text is shown everywhere,
// so a font without it is no use whatever its name.
bool coversCodePoint(FcPattern* font, FcChar32 codePoint)
{
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch && charset &&
           FcCharSetHasChar(charset, codePoint);
}

// The configuration and font list fontconfig loads, once per run: loading
// them parses every configuration file and reads the font caches, which
// costs more than all the matches a run makes. Freed when the run ends.
class FontconfigSession {
public:
    FontconfigSession() : _config(FcInitLoadConfigAndFonts()) {}
    ~FontconfigSession()
    {
        if (_config) FcConfigDestroy(_config);
    }
    FontconfigSession(const FontconfigSession&) = delete;
    FontconfigSession& operator=(const FontconfigSession&) = delete;
    FcConfig* config() const { return _config; }

private:
    FcConfig* _config;
};

// The installed font fontconfig picks for a family name, asked for Chinese
// coverage; empty when it has none that covers it. A name is looked up once
// per run (the result is cached).
std::string fontconfigMatch(const std::string& family)
{
    static const FontconfigSession session;
    FcConfig* config = session.config();
    if (!config) {
        return {};
    }
    std::string path;
    if (FcPattern* pattern = FcPatternCreate()) {
        if (!family.empty()) {
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        }
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        if (match && result == FcResultMatch && coversCodePoint(match, 0x4E2D) &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            path = reinterpret_cast<const char*>(file);
        }
        if (match) {
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    return path;
}

#endif

// A font for a name that is not a font file of the content: fontconfig's
// choice, else the first installed font of the fixed list.
std::string installedFontFor(const std::string& fontName)
{
    const std::string matched = fontconfigMatch(fontName);
    if (isRegularFile(matched)) {
        return matched;
    }
    for (const char* candidate : kFallbackFonts) {
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

bool looksLikeFontFile(const std::string& name)
{
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext == "ttf" || ext == "ttc" || ext == "otf";
}

// Byte length of the first `chars` UTF-8 characters of already sanitised text.
std::size_t byteOffsetOfChar(const std::string& text, std::size_t chars)
{
    std::size_t i = 0;
    while (i < text.size() && chars > 0) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
            ++i;
        }
        --chars;
    }
    return i;
}

std::size_t charCount(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

} // namespace

TextRasterizer& TextRasterizer::shared()
{
    static TextRasterizer instance;
    return instance;
}

TextRasterizer::~TextRasterizer()
{
    for (auto& entry : _fonts) {
        if (entry.second) {
            TTF_CloseFont(entry.second);
        }
    }
    _fonts.clear();
    if (_initialised) {
        TTF_Quit();
    }
}

std::string TextRasterizer::sanitizeUtf8(const std::string& text)
{
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0) {
            break;
        }
        std::size_t length = 0;
        std::uint32_t minimum = 0;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            minimum = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            minimum = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            minimum = 0x10000;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        std::uint32_t codepoint = c & (0xFF >> (length + 1));
        std::size_t k = 1;
        for (; k < length && i + k < n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                break;
            }
            codepoint = (codepoint << 6) | (cc & 0x3F);
        }
        if (k < length && i + k == n) {
            // A character cut by a byte count: drop the part that arrived.
            break;
        }
        if (k < length || codepoint < minimum || codepoint > 0x10FFFF ||
            (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
            out += kReplacement;
            i += std::max<std::size_t>(k, 1);
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

std::string TextRasterizer::resolveFontPath(const std::string& fontName)
{
    const auto known = _resolvedNames.find(fontName);
    if (known != _resolvedNames.end()) {
        return known->second;
    }
    std::string path;
    if (looksLikeFontFile(fontName)) {
        // A font shipped with the content ("fonts/title.ttf"). Only the
        // resource and writable folders are searched, with their checks:
        // a name cannot reach an arbitrary file.
        path = FileUtils::shared().fullPathForFilename(fontName);
    }
    if (path.empty()) {
        path = installedFontFor(fontName);
        if (path.empty()) {
            logError("TextRasterizer: no font for \"%s\" and no fallback font installed (%s)", fontName.c_str(),
                     kFallbackFonts[0]);
        } else if (looksLikeFontFile(fontName)) {
            // A system font name is expected to fall back quietly; a missing
            // font file is worth one line.
            log("TextRasterizer: font file \"%s\" not found, using %s", fontName.c_str(), path.c_str());
        }
    }
    _resolvedNames.emplace(fontName, path);
    return path;
}

TTF_Font* TextRasterizer::fontFor(const TextStyle& style)
{
    if (_initFailed) {
        return nullptr;
    }
    if (!_initialised) {
        // SDL_ttf needs neither SDL_Init nor a window.
        if (TTF_Init() != 0) {
            logError("TextRasterizer: cannot start the font rasteriser: %s", TTF_GetError());
            _initFailed = true;
            return nullptr;
        }
        _initialised = true;
    }
    float size = style.fontSize;
    if (!(size >= kMinPointSize) || !(size <= kMaxPointSize)) {
        const float clamped = !(size >= kMinPointSize) ? kMinPointSize : kMaxPointSize;
        logError("TextRasterizer: font size %g out of range, using %g", static_cast<double>(size),
                 static_cast<double>(clamped));
        size = clamped;
    }
    const int pointSize = static_cast<int>(std::lround(size));
    const std::string path = resolveFontPath(style.fontName);
    if (path.empty()) {
        return nullptr;
    }
    const auto key = std::make_pair(path, pointSize);
    const auto cached = _fonts.find(key);
    if (cached != _fonts.end()) {
        return cached->second;
    }
    TTF_Font* font = openFont(path, pointSize);
    if (!font) {
        logError("TextRasterizer: cannot open font \"%s\" at size %d: %s", path.c_str(), pointSize, TTF_GetError());
    }
    // Failures are cached too, so a broken font logs once.
    _fonts.emplace(key, font);
    return font;
}

TTF_Font* TextRasterizer::openFont(const std::string& path, int pointSize)
{
    auto mapped = _fontFiles.find(path);
    if (mapped == _fontFiles.end()) {
        MappedFile file;
        // A file that cannot be mapped is read as a stream instead.
        file.open(path);
        mapped = _fontFiles.emplace(path, std::move(file)).first;
    }
    const MappedFile& file = mapped->second;
    if (!file.isOpen() || file.size() > static_cast<std::size_t>(INT_MAX)) {
        return TTF_OpenFontIndex(path.c_str(), pointSize, 0);
    }
    SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!source) return TTF_OpenFontIndex(path.c_str(), pointSize, 0);
    // The font closes the source (not the mapping) when it is closed.
    return TTF_OpenFontIndexRW(source, 1, pointSize, 0);
}

bool TextRasterizer::layout(TTF_Font* font, const std::string& text, const TextStyle& style, std::vector<Line>& lines,
                            int& width, int& height)
{
    lines.clear();
    const int wrapWidth = boxSide(style.dimensions.width);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string paragraph = text.substr(start, end - start);
        if (wrapWidth <= 0) {
            lines.push_back({paragraph, 0});
        } else {
            do {
                int extent = 0;
                int count = 0;
                if (TTF_MeasureUTF8(font, paragraph.c_str(), wrapWidth, &extent, &count) != 0) {
                    count = static_cast<int>(charCount(paragraph));
                }
                if (static_cast<std::size_t>(count) >= charCount(paragraph)) {
                    lines.push_back({paragraph, 0});
                    break;
                }
                // At least one character per line, or a glyph wider than the
                // wrap width would never be placed.
                std::size_t cut = byteOffsetOfChar(paragraph, std::max(count, 1));
                std::size_t next = cut;
                if (paragraph[cut] != ' ') {
                    const std::size_t space = paragraph.rfind(' ', cut);
                    if (space != std::string::npos && space > 0) {
                        cut = space;
                        next = space;
                    }
                }
                std::string line = paragraph.substr(0, cut);
                while (!line.empty() && line.back() == ' ') {
                    line.pop_back();
                }
                lines.push_back({line, 0});
                while (next < paragraph.size() && paragraph[next] == ' ') {
                    ++next;
                }
                paragraph.erase(0, next);
            } while (!paragraph.empty());
        }
        start = end + 1;
    }

    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    int widest = 0;
    for (Line& line : lines) {
        int w = 0;
        int h = 0;
        if (!line.text.empty() && TTF_SizeUTF8(font, line.text.c_str(), &w, &h) == 0) {
            line.width = w;
        }
        widest = std::max(widest, line.width);
    }
    width = wrapWidth > 0 ? wrapWidth : widest;
    const int boxHeight = boxSide(style.dimensions.height);
    height = boxHeight > 0 ? boxHeight : lineSkip * static_cast<int>(std::min<std::size_t>(lines.size(), kMaxBitmapSide));
    width = std::min(width, kMaxBitmapSide);
    height = std::min(height, kMaxBitmapSide);
    if (static_cast<long long>(width) * height > kMaxBitmapPixels) {
        logError("TextRasterizer: text picture of %d x %d is too large; not drawn", width, height);
        return false;
    }
    return width > 0 && height > 0;
}

Size TextRasterizer::measure(const std::string& utf8, const TextStyle& style)
{
    const std::string text = sanitizeUtf8(utf8);
    TTF_Font* font = text.empty() ? nullptr : fontFor(style);
    std::vector<Line> lines;
    int width = 0;
    int height = 0;
    if (!font || !layout(font, text, style, lines, width, height)) {
        return Size(static_cast<float>(boxSide(style.dimensions.width)),
                    static_cast<float>(boxSide(style.dimensions.height)));
    }
    return Size(static_cast<float>(width), static_cast<float>(height));
}

bool TextRasterizer::render(const std::string& utf8, const TextStyle& style, TextBitmap& out)
{
    out = TextBitmap();
    const std::string text = sanitizeUtf8(utf8);
    TTF_Font* font = text.empty() ? nullptr : fontFor(style);
    std::vector<Line> lines;
    int width = 0;
    int height = 0;
    if (!font || !layout(font, text, style, lines, width, height)) {
        out.width = boxSide(style.dimensions.width);
        out.height = boxSide(style.dimensions.height);
        return false;
    }
    out.width = width;
    out.height = height;
    // White everywhere, so filtering at glyph edges never pulls in a dark fringe.
    out.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 0;
    }

    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    const int textHeight = lineSkip * static_cast<int>(std::min<std::size_t>(lines.size(), kMaxBitmapSide));
    int top = 0;
    if (style.vAlignment == TextVAlignment::Center) {
        top = (height - textHeight) / 2;
    } else if (style.vAlignment == TextVAlignment::Bottom) {
        top = height - textHeight;
    }
    const SDL_Color white = {255, 255, 255, 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const int y0 = top + static_cast<int>(i) * lineSkip;
        if (line.text.empty() || y0 >= height || y0 + lineSkip <= 0) {
            continue;
        }
        int x0 = 0;
        if (style.hAlignment == TextHAlignment::Center) {
            x0 = (width - line.width) / 2;
        } else if (style.hAlignment == TextHAlignment::Right) {
            x0 = width - line.width;
        }
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.text.c_str(), white);
        if (!rendered) {
            logError("TextRasterizer: cannot render \"%s\": %s", line.text.c_str(), TTF_GetError());
            continue;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) {
            continue;
        }
        SDL_LockSurface(rgba);
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int sy = 0; sy < rgba->h; ++sy) {
            const int dy = y0 + sy;
            if (dy < 0 || dy >= height) {
                continue;
            }
            for (int sx = 0; sx < rgba->w; ++sx) {
                const int dx = x0 + sx;
                if (dx < 0 || dx >= width) {
                    continue;
                }
                const std::uint8_t alpha = src[static_cast<std::size_t>(sy) * rgba->pitch + sx * 4 + 3];
                std::uint8_t& dst =
                    out.rgba[(static_cast<std::size_t>(dy) * static_cast<std::size_t>(width) + dx) * 4 + 3];
                dst = std::max(dst, alpha);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    return true;
}

Texture2D* TextRasterizer::createTexture(const std::string& utf8, const TextStyle& style)
{
    TextBitmap bitmap;
    if (!render(utf8, style, bitmap)) {
        return nullptr;
    }
    return Texture2D::createWithPixels(bitmap.width, bitmap.height, std::move(bitmap.rgba), "text:" + utf8);
}

} // namespace engine
