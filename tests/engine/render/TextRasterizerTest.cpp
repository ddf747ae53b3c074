/*
 * Takes text through the shared TextRasterizer, from cleaning up UTF-8 and choosing a font file to
 * rendering, measuring and making a texture. Glyph shapes depend on the font installed on the
 * machine, so sizes are checked against loose bounds or against another call instead of exact
 * pixels. An installed font that covers CJK is therefore required. Tests that replace the log sink
 * have to put the old one back, because the sink outlives the test.
 */
#include "engine/render/TextRasterizer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

const char* const kCjk = "触摸屏幕继续";  // 6 characters, 18 bytes

// Leaves the box and alignment at their defaults, so text takes its natural size unless a test
// sets dimensions.
TextStyle style(float size, const std::string& font = "Arial")
{
    TextStyle s;
    s.fontName = font;
    s.fontSize = size;
    return s;
}

// Leftmost and rightmost columns with any coverage; -1 when blank.
std::pair<int, int> inkColumns(const TextBitmap& b)
{
    int left = -1, right = -1;
    for (int x = 0; x < b.width; ++x) {
        for (int y = 0; y < b.height; ++y) {
            // Reads the alpha byte; for a width of 200, pixel (3, 1) has it at (200 + 3) * 4 + 3 =
            // 815. The threshold of 64 keeps faint edge pixels from counting as ink.
            if (b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4 + 3] > 64) {
                if (left < 0) {
                    left = x;
                }
                right = x;
                // One inked pixel settles the column. Columns are visited left to right, so right
                // ends up as the last inked one.
                break;
            }
        }
    }
    return {left, right};
}

class TextRasterizerTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
    TextRasterizer& text = TextRasterizer::shared();
};

} // namespace

TEST(TextSanitize, CutsATruncatedTailAndReplacesOtherMalformedBytes)
{
    struct Case {
        std::string in, out;
    };
    const std::string cjk(kCjk);
    // An unfinished sequence at the end is dropped, while malformed bytes elsewhere become U+FFFD,
    // the bytes EF BF BD. A surrogate's three bytes give a single replacement, and a NUL ends the
    // text. The literal "a\xFF" "b" is split because the hex escape would otherwise swallow the b,
    // and the length 5 keeps the constructor from stopping at the NUL.
    const Case cases[] = {
        {"Loading...", "Loading..."},
        {cjk, cjk},
        {cjk.substr(0, 16), cjk.substr(0, 15)},  // 2 of 3 bytes of the last character
        {cjk.substr(0, 13), cjk.substr(0, 12)},  // 1 of 3 bytes
        {"\xF0\x9F\x98", ""},                    // 3 of 4 bytes of an emoji
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"\xE8\xA7x", "\xEF\xBF\xBDx"},          // cut in the middle, not at the end
        {"\xED\xA0\x80", "\xEF\xBF\xBD"},        // a surrogate
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextRasterizer::sanitizeUtf8(c.in), c.out) << c.in;
    }
}

TEST_F(TextRasterizerTest, AnyFontNameFallsBackToTheInstalledCjkFont)
{
    const std::string fallback = text.resolveFontPath("Arial");
    ASSERT_FALSE(fallback.empty());
    EXPECT_EQ(text.resolveFontPath(""), fallback);

    std::vector<std::string> lines;
    // The sink writes into a local vector, so it must be taken out before this scope ends. The
    // checks in between are EXPECT, not ASSERT, so that a failure can't skip the restore.
    LogSink previous = setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(text.resolveFontPath("fonts/missing-font-file.ttf"), fallback);
    EXPECT_EQ(text.resolveFontPath("fonts/missing-font-file.ttf"), fallback);
    setLogSink(previous);
    // Two lookups, one line: a missing font is reported the first time and not again.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("missing-font-file.ttf"), std::string::npos);

}

TEST_F(TextRasterizerTest, FontFilesComeFromTheContentOnlyNeverFromAnyPath)
{
    const std::string installed = text.resolveFontPath("Arial");
    ASSERT_FALSE(installed.empty());
    enginetest::FileUtilsState savedRoots;
    enginetest::TempDir resources;
    enginetest::TempDir outside;
    std::filesystem::create_directories(resources.file("fonts"));
    // Both files are copies of a font known to load, so only their location can explain a
    // different outcome.
    std::filesystem::copy_file(installed, resources.file("fonts/shipped.ttf"));
    std::filesystem::copy_file(installed, outside.file("elsewhere.ttf"));
    FileUtils::shared().setResourceRoot(resources.path());
    FileUtils::shared().setWritablePath(resources.file("saves/"));

    enginetest::LogCapture log;
    EXPECT_EQ(text.resolveFontPath("fonts/shipped.ttf"), resources.file("fonts/shipped.ttf"));
    // A path outside the content is not opened: the installed font is used.
    EXPECT_EQ(text.resolveFontPath(outside.file("elsewhere.ttf")), installed);
    EXPECT_TRUE(log.contains("elsewhere.ttf"));
}

TEST_F(TextRasterizerTest, RendersCjkAsWhiteCoverageAndMeasuresTheSameSize)
{
    TextBitmap bitmap;
    ASSERT_TRUE(text.render(kCjk, style(24), bitmap));
    // Six glyphs at 24 points are nominally 144 pixels wide; the bounds of 108 and 180 leave room
    // for different fonts. The height limits allow one line but not two.
    EXPECT_GT(bitmap.width, 6 * 18);  // six full-width glyphs at 24 points
    EXPECT_LT(bitmap.width, 6 * 30);
    EXPECT_GE(bitmap.height, 24);
    EXPECT_LT(bitmap.height, 48);
    ASSERT_EQ(bitmap.rgba.size(), static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
    int inked = 0;
    // Colour must be white even where alpha is 0, since dark transparent pixels would bleed into
    // the glyph edges when the texture is filtered.
    for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        ASSERT_EQ(bitmap.rgba[i], 255);
        ASSERT_EQ(bitmap.rgba[i + 1], 255);
        ASSERT_EQ(bitmap.rgba[i + 2], 255);
        inked += bitmap.rgba[i + 3] > 128;
    }
    EXPECT_GT(inked, 200);
    const Size measured = text.measure(kCjk, style(24));
    EXPECT_EQ(measured, Size(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)));

    // A larger size gives a larger picture (fonts are cached per size).
    EXPECT_GT(text.measure(kCjk, style(30)).width, measured.width);
}

TEST_F(TextRasterizerTest, EveryBytePrefixOfUtf8TextRendersWithoutCrashing)
{
    // The typewriter reveal cuts text by bytes, mid-character.
    const std::string full = std::string(kCjk) + "ok";
    float previousWidth = 0;
    for (std::size_t n = 0; n <= full.size(); ++n) {
        TextBitmap bitmap;
        const std::string prefix = full.substr(0, n);
        const bool drawn = text.render(prefix, style(24), bitmap);
        // The first character needs 3 bytes. Shorter prefixes are cut down to empty text, for
        // which render returns false.
        EXPECT_EQ(drawn, n >= 3) << n;
        EXPECT_GE(static_cast<float>(bitmap.width), previousWidth) << n;
        previousWidth = static_cast<float>(bitmap.width);
        // With n = 10 the tenth byte is a partial character, so the size must equal that of 9
        // bytes. From 18 on the text is ASCII, where each byte is a whole character.
        if (n % 3 != 0 && n < 18) {
            // A partial character adds nothing.
            EXPECT_EQ(text.measure(prefix, style(24)), text.measure(full.substr(0, n - n % 3), style(24))) << n;
        }
    }
}

TEST_F(TextRasterizerTest, WrapsToTheGivenWidthAndAlignsLines)
{
    TextStyle s = style(20);
    const float oneLineHeight = text.measure("Go", s).height;
    // A height of 0 leaves the height open: lines wrap at 120 and the result grows downwards.
    s.dimensions = Size(120, 0);
    const std::string sentence = "one two three four five six seven";
    const Size wrapped = text.measure(sentence, s);
    // The width reported is that of the box, not of the longest line.
    EXPECT_EQ(wrapped.width, 120);
    EXPECT_GE(wrapped.height, 3 * oneLineHeight);
    // CJK has no spaces: it wraps between characters.
    EXPECT_GE(text.measure(std::string(kCjk) + kCjk, s).height, 2 * oneLineHeight);

    // Fixed box, one short word: alignment decides where the ink lies.
    s.dimensions = Size(200, 40);
    TextBitmap left, centre, right;
    s.hAlignment = TextHAlignment::Left;
    ASSERT_TRUE(text.render("Hi", s, left));
    s.hAlignment = TextHAlignment::Center;
    ASSERT_TRUE(text.render("Hi", s, centre));
    s.hAlignment = TextHAlignment::Right;
    ASSERT_TRUE(text.render("Hi", s, right));
    EXPECT_EQ(left.width, 200);
    EXPECT_EQ(left.height, 40);
    EXPECT_LT(inkColumns(left).first, 10);
    // The middle of the ink should lie near 100, half the box; the tolerance of 6 allows for the
    // glyphs' own side margins.
    EXPECT_NEAR((inkColumns(centre).first + inkColumns(centre).second) / 2.0, 100, 6);
    EXPECT_GT(inkColumns(right).second, 190);

    // Explicit line breaks add lines without dimensions too.
    EXPECT_EQ(text.measure("a\nb\nc", style(20)).height, 3 * oneLineHeight);
}

TEST_F(TextRasterizerTest, EmptyTextGivesNoTextureButKeepsDimensions)
{
    // Callers must expect null for empty text, though measure still reports a box if one is set.
    EXPECT_EQ(text.createTexture("", style(24)), nullptr);
    EXPECT_EQ(text.measure("", style(24)), Size(0, 0));
    TextStyle boxed = style(24);
    boxed.dimensions = Size(50, 20);
    EXPECT_EQ(text.measure("", boxed), Size(50, 20));

    Texture2D* tex = text.createTexture("Loading...", style(24));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->getContentSize(), text.measure("Loading...", style(24)));
}

TEST_F(TextRasterizerTest, OutOfRangeSizesAreClampedOrRefusedWithALogLine)
{
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& l) { lines.push_back(l); });
    const Size tiny = text.measure("x", style(-5));
    const Size huge = text.measure("x", style(1e9f));
    // One line for each size brought into range, the negative one and the enormous one.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_GT(tiny.height, 0);
    EXPECT_GT(huge.height, tiny.height);

    // Boxes that are not numbers count as none; an enormous one is refused.
    const float inf = std::numeric_limits<float>::infinity();
    TextStyle s = style(20);
    // NaN and negative infinity mean no box, so the text gets its natural size. Positive infinity,
    // tried next, counts as an enormous box instead.
    s.dimensions = Size(std::nanf(""), -inf);
    EXPECT_EQ(text.measure("x", s), text.measure("x", style(20)));
    s.dimensions = Size(inf, inf);
    TextBitmap bitmap;
    // Cleared so that the final count covers the refused render alone.
    lines.clear();
    EXPECT_FALSE(text.render("x", s, bitmap));
    EXPECT_TRUE(bitmap.rgba.empty());
    // Restored before lines goes out of scope, as the sink refers to it.
    setLogSink(previous);
    EXPECT_EQ(lines.size(), 1u);
}
