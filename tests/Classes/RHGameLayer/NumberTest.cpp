/*
 * Checks how the Number widget turns text into glyph sprites cut from a picture strip: which
 * sprite serves which character, where it stands, and what happens with repeated, overlong or
 * undrawable input. Tests build a widget with strip(), set a number and read the visible sprites
 * back through shown(). The fixture also collects log lines, so a missing strip can be checked by
 * its message.
 */
#include "RHGameLayer/Number.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kW = Number::kGlyphWidth;

class NumberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileUtils::shared().setResourceRoot(std::string(RAVEL_SOURCE_DIR) + "/Resources");
        engine::FileUtils::shared().setSearchPaths({""});
        engine::Director::shared().reset();
        // The sink captures this fixture, so TearDown() must put the earlier sink back before the
        // fixture is destroyed. It does so last, after the nodes have been released.
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override
    {
        engine::Director::shared().reset();
        engine::AutoreleasePool::current().drain();
        engine::setLogSink(previousSink);
    }

    static Number* strip(float offsetX)
    {
        Number* number = Number::create();
        number->setKeyName("number");
        number->setOffsetX(offsetX);
        return number;
    }

    // Visible glyph sprites: index -> centre x.
    static std::map<int, float> shown(const Number* number)
    {
        // Keyed by glyph index, so comparisons do not depend on drawing order; hidden or missing
        // glyphs are left out.
        std::map<int, float> placed;
        for (int i = 0; i < Number::kGlyphCount; ++i) {
            engine::Sprite* glyph = number->getGlyph(i);
            if (glyph && glyph->isVisible()) placed[i] = glyph->getPosition().x;
        }
        return placed;
    }

    std::vector<std::string> logLines;
    engine::LogSink previousSink;
};

TEST_F(NumberTest, GlyphsArePlacedByAlignmentAndDuplicatesRotate)
{
    // An offset of 0.3 shortens the step between glyphs to 0.7 of a width. In glyph widths, "12"
    // then has its centres at 0.5 and 1.2 from the left, at -1.2 and -0.5 when right-aligned, and
    // at -0.85 and -0.15 when centred.
    const float s3 = kW * 0.7f;
    struct Case {
        const char* text;
        NUMBER_ALIGNMENT alignment;
        float offsetX;
        std::map<int, float> expected;
    };
    const Case cases[] = {
        {"12", NUMBER_ALIGNMENT_LEFT, 0.3f, {{1, kW * 0.5f}, {2, kW * 0.5f + s3}}},
        {"12", NUMBER_ALIGNMENT_RIGHT, 0.3f, {{1, -(kW * 0.5f + s3)}, {2, -kW * 0.5f}}},
        {"12", NUMBER_ALIGNMENT_CENTER, 0.3f, {{1, -(kW * 0.5f + s3 * 0.5f)}, {2, -(kW * 0.5f + s3 * 0.5f) + s3}}},
        // Second and fourth ones share the set-1 copy: the fourth moves it.
        {"1111", NUMBER_ALIGNMENT_LEFT, 0, {{1, kW * 0.5f}, {23, kW * 2.5f}, {12, kW * 3.5f}}},
        // The minus sign is drawn as a zero.
        {"-5", NUMBER_ALIGNMENT_LEFT, 0, {{0, kW * 0.5f}, {5, kW * 1.5f}}},
        // One comma sprite: a second comma leaves its place empty.
        {"1,2,3", NUMBER_ALIGNMENT_LEFT, 0, {{1, kW * 0.5f}, {32, kW * 1.5f}, {2, kW * 2.5f}, {3, kW * 4.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " alignment " + std::to_string(c.alignment));
        Number* number = strip(c.offsetX);
        number->setAlignment(c.alignment);
        number->setNumber(c.text);
        const std::map<int, float> placed = shown(number);
        // The size is compared first, so a visible glyph that is not in the table fails too.
        ASSERT_EQ(placed.size(), c.expected.size());
        for (const auto& [index, x] : c.expected) {
            ASSERT_EQ(placed.count(index), 1u) << "glyph " << index;
            EXPECT_NEAR(placed.at(index), x, 1e-3f) << "glyph " << index;
        }
        EXPECT_FLOAT_EQ(number->getGlyph(c.expected.begin()->first)->getPosition().y, Number::kGlyphHeight * 0.5f);
        // The content size stays that of a single glyph, however long the text is.
        EXPECT_EQ(number->getContentSize(), engine::Size(kW, Number::kGlyphHeight));
    }
}

// The first 11 uses glyphs 1 and 12. The cursor is not reset between drawings, so the second 11
// takes glyph 23 for its repeated digit, at the place where 12 stood before.
TEST_F(NumberTest, TheCopyCursorCarriesOverToTheNextDrawing)
{
    Number* number = strip(0);
    number->setNumber(11);  // takes the set-1 copy, cursor now 2
    number->setNumber(11);
    EXPECT_EQ(shown(number), (std::map<int, float>{{1, kW * 0.5f}, {23, kW * 1.5f}}));
}

TEST_F(NumberTest, LongTextsAreCutToTenCharacters)
{
    Number* number = strip(0);
    // Thirteen characters go in and the first ten stay. The shorter text set afterwards must leave
    // none of the old digits behind.
    number->setNumber("1234567890123");
    EXPECT_STREQ(number->getDigits(), "1234567890");
    EXPECT_EQ(number->getLength(), 10);
    std::string text = "42";
    number->setNumber(text);
    EXPECT_STREQ(number->getDigits(), "42");
}

TEST_F(NumberTest, AMissingStripLeavesTheWidgetInertAndSaysSo)
{
    // Created directly because strip() would set a valid key.
    Number* number = Number::create();
    number->setKeyName("nosuchstrip");
    EXPECT_FALSE(number->isReady());
    bool logged = false;
    for (const std::string& line : logLines) logged |= line.find("图片关键字无效") != std::string::npos;
    EXPECT_TRUE(logged);
    // Without a strip both setters must have no effect: the alignment stays left, the digits stay
    // "0" and no sprites are added.
    number->setAlignment(NUMBER_ALIGNMENT_RIGHT);
    number->setNumber(77);
    EXPECT_EQ(number->getAlignment(), NUMBER_ALIGNMENT_LEFT);
    EXPECT_STREQ(number->getDigits(), "0");
    EXPECT_EQ(number->getChildrenCount(), 0u);
}

} // namespace
