/*
 * Feeds layout JSON to the parser and checks the widget tree, the defaults, the error messages and
 * the folding of relative file names. A full screen fixture covers accepted input, while tables of
 * short inline texts cover defaults and refusals. A log capture around a parse shows that good
 * input logs nothing and that bad input logs one line containing the error handed back to the
 * caller. Widgets are looked up by name in the parsed document, which must outlive the pointers
 * returned.
 */
#include "engine/formats/layout/LayoutParser.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace engine;
using namespace engine::layout;

namespace {

// A missing fixture reads as empty text, which the parser refuses as malformed JSON, so the test
// stops at its check for a document.
std::string readFixture(const std::string& relative)
{
    std::ifstream in(std::string(RAVEL_FIXTURES_DIR) + "/layout/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects log lines for the duration of a test.
class LogCapture {
public:
    // The sink keeps a pointer to this object, so the capture has to stay where it was built until
    // it is destroyed.
    LogCapture()
    {
        _previous = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    // Restoring here also covers tests that leave early through a failed ASSERT.
    ~LogCapture() { setLogSink(_previous); }
    std::vector<std::string> lines;

private:
    LogSink _previous;
};

// Searches depth first and returns the first match, or null when no widget has the name. The
// widget itself comes before its children, and children come before pages, which matters if a name
// is used twice.
const WidgetData* findByName(const WidgetData& widget, const std::string& name)
{
    if (widget.name == name) {
        return &widget;
    }
    for (const WidgetData& child : widget.children) {
        if (const WidgetData* found = findByName(child, name)) {
            return found;
        }
    }
    // Pages are stored in the page view's own properties and not among its children, so the loop
    // above does not reach them.
    if (const auto* pages = widget.propsAs<PageViewProps>()) {
        for (const WidgetData& page : pages->pages) {
            if (const WidgetData* found = findByName(page, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

TEST(LayoutParser, ReadsEveryWidgetKindOfAFullScreen)
{
    LogCapture log;
    auto doc = parseLayout(readFixture("ui/screen.json"), "ui/screen.json");
    ASSERT_TRUE(doc);
    // Valid input must stay silent; a warning would fail here even though a document was returned.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(doc->sheets, std::vector<std::string>{"ui/icons.plist"});
    EXPECT_EQ(doc->designSize, Size(800, 480));

    const WidgetData* background = findByName(doc->root, "background");
    ASSERT_TRUE(background);
    EXPECT_EQ(background->tag, 7);
    const auto* panel = background->propsAs<PanelProps>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->hasBackgroundColor);
    EXPECT_EQ(panel->backgroundColor, Color3B(0x20, 0x30, 0x40));
    EXPECT_EQ(panel->backgroundOpacity, 200);

    const WidgetData* next = findByName(doc->root, "nextbutton");
    ASSERT_TRUE(next);
    const auto* button = next->propsAs<ButtonProps>();
    ASSERT_TRUE(button);
    // File pictures resolve against the layout's folder, ".." folded.
    EXPECT_EQ(button->normal.source, Picture::Source::File);
    EXPECT_EQ(button->normal.name, "pictures/next_normal.png");
    EXPECT_EQ(button->pressed.name, "pictures/next_pressed.png");
    // A frame is named inside a sprite sheet, not on disk, so it gets no folder in front: the name
    // stays "next_disabled.png" without "ui/".
    EXPECT_EQ(button->disabled.source, Picture::Source::Frame);
    EXPECT_EQ(button->disabled.name, "next_disabled.png");
    EXPECT_EQ(button->titleText, "下一步");
    EXPECT_EQ(button->titleColor, Color3B(255, 240, 200));
    EXPECT_TRUE(next->touchEnabled);

    const auto* label = findByName(doc->root, "des")->propsAs<LabelProps>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->alignment, HorizontalAlignment::Center);
    EXPECT_EQ(label->areaSize, Size(400, 60));
    // Colour belongs to the common widget data, while alignment and area size are label
    // properties.
    EXPECT_EQ(findByName(doc->root, "des")->color, Color3B(110, 212, 255));

    const WidgetData* icon = findByName(doc->root, "ImageView_151");
    EXPECT_EQ(icon->scale, Vec2(0.8f, 0.8f));
    EXPECT_FLOAT_EQ(icon->rotation, 15);

    const auto* scroll = findByName(doc->root, "ScrollView")->propsAs<ScrollViewProps>();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->direction, ScrollDirection::Horizontal);
    EXPECT_EQ(scroll->innerSize, Size(1200, 200));
    EXPECT_TRUE(scroll->bounce);
    // A scroll view carries a full set of panel properties as a member, so clipping is read
    // through it.
    EXPECT_TRUE(scroll->panel.clipping);

    const auto* pages = findByName(doc->root, "PageView")->propsAs<PageViewProps>();
    ASSERT_TRUE(pages);
    // Must be fatal, since the next line indexes the second page.
    ASSERT_EQ(pages->pages.size(), 2u);
    EXPECT_EQ(pages->pages[1].children.at(0).name, "prompt");

    const auto* field = findByName(doc->root, "TextField")->propsAs<TextFieldProps>();
    EXPECT_EQ(field->maxLength, 8);
    EXPECT_EQ(field->touchSize, Size(350, 40));
    EXPECT_EQ(findByName(doc->root, "progress1_front")->propsAs<LoadingBarProps>()->direction,
              BarDirection::RightToLeft);

    const WidgetData* music = findByName(doc->root, "music");
    EXPECT_TRUE(music->propsAs<CheckBoxProps>()->selected);
    // Check boxes are visible and touchable by default, so these two values can only come from the
    // file.
    EXPECT_FALSE(music->visible);
    EXPECT_FALSE(music->touchEnabled);
    EXPECT_EQ(music->opacity, 128);
    EXPECT_EQ(music->zOrder, 5);
    EXPECT_EQ(findByName(doc->root, "coins")->propsAs<AtlasLabelProps>()->charMap.name, "ui/digits.png");

    const AnimationData* back = doc->animationNamed("back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lengthFrames, 40);
    // Guards the fixed track indexes below, which follow the order of tracks in the file.
    ASSERT_EQ(back->tracks.size(), 6u);
    EXPECT_EQ(back->tracks[2].property, AnimatedProperty::Color);
    // Key values are stored by component, and colour keeps its 0 to 255 scale instead of being
    // reduced to 0 to 1.
    EXPECT_FLOAT_EQ(back->tracks[2].keys[0].value[0], 255);
    EXPECT_FLOAT_EQ(back->tracks[3].keys[1].value[0], 1);
    EXPECT_FLOAT_EQ(back->tracks[4].keys[1].value[1], 1);
    EXPECT_TRUE(doc->animationNamed("close"));
    // An unknown animation name gives null, with no fallback to another animation.
    EXPECT_FALSE(doc->animationNamed("gameOver"));
}

// Containers (panel, scroll view, page view) anchor at (0, 0) and the other kinds at their centre.
// Touch is on for the kinds a player operates and off for panels, images, labels and loading bars.
TEST(LayoutParser, KindDefaultsForTouchAndAnchor)
{
    struct Case {
        const char* kind;
        bool touchable;
        Vec2 anchor;
    };
    const Case cases[] = {
        {"panel", false, {0, 0}},         {"scrollView", true, {0, 0}},     {"pageView", true, {0, 0}},
        {"image", false, {0.5f, 0.5f}},   {"label", false, {0.5f, 0.5f}},   {"button", true, {0.5f, 0.5f}},
        {"textField", true, {0.5f, 0.5f}}, {"checkBox", true, {0.5f, 0.5f}}, {"loadingBar", false, {0.5f, 0.5f}},
        {"atlasLabel", false, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        // Gives nothing but the version and the kind, so all other values read back are defaults.
        const std::string text = std::string(R"({"version": 1, "root": {"kind": ")") + c.kind + "\"}}";
        auto doc = parseLayout(text, "defaults.json");
        ASSERT_TRUE(doc) << c.kind;
        // Turning the parsed kind back into text must give the spelling used in the file.
        EXPECT_STREQ(widgetKindName(doc->root.kind), c.kind);
        EXPECT_EQ(doc->root.touchEnabled, c.touchable) << c.kind;
        EXPECT_EQ(doc->root.anchor, c.anchor) << c.kind;
        EXPECT_TRUE(doc->root.visible);
        EXPECT_EQ(doc->root.opacity, 255);
        // A widget without a tag gets -1, not 0.
        EXPECT_EQ(doc->root.tag, -1);
    }
}

// Each refusal returns no document and an error made of the file name, a JSON pointer to the
// faulty place and the problem. The table holds only a distinctive part of that message, which is
// searched for as a substring.
TEST(LayoutParser, RefusesBadFilesWithOneLineNamingFilePointerAndProblem)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    // Builds 40 panels inside one another around a last one, past the limit of 32. Each level adds
    // an object and an array, so the JSON depth is about 82, still under its own limit of 96; the
    // widget limit is therefore the one that answers.
    const std::string deepWidgets = [] {
        std::string open, close;
        for (int i = 0; i < 40; ++i) {
            open += R"({"kind": "panel", "children": [)";
            // The closing text is the same at each level, so appending it in any order still
            // balances the brackets.
            close += "]}";
        }
        return R"({"version": 1, "root": )" + open + R"({"kind": "panel"})" + close + "}";
    }();
    // The brackets are never closed, yet the expected message is about depth. The limit therefore
    // has to act while reading, before the end of the text is found missing.
    const std::string deepArrays = R"({"version": 1, "root": )" + std::string(100000, '[');
    // Supplies a valid version, so the cases built on it fail for their own reason and not for a
    // missing version.
    const std::string v = R"({"version": 1, )";
    // When two things are wrong, the table also fixes which one is reported: "rooot" must be named
    // as an unknown key, not as a missing root. Types are not converted, so "3" and 1.5 are both
    // refused as a tag. Pointers are built from keys and array indexes, not widget names, and a
    // slash inside a key is written as ~1, so "a/b" becomes "a~1b".
    const std::vector<Case> cases = {
        {R"({"version": 1, "root": {"kind": "panel", )", "malformed JSON"},
        {"", "malformed JSON"},
        {"[1, 2]", "bad.json: /: expected an object"},
        {R"({"root": {"kind": "panel"}})", "/version: missing"},
        {R"({"version": 2, "root": {"kind": "panel"}})", "/version: unsupported version 2"},
        {R"({"version": "1", "root": {"kind": "panel"}})", "/version: expected an integer"},
        {v + R"("rooot": {}})", "/rooot: unknown key for a layout file"},
        {v + R"("designSize": [0, 480], "root": {"kind": "panel"}})", "/designSize: must be larger"},
        {R"({"version": 1})", "/root: missing root widget"},
        {v + R"("root": {"name": "x"}})", "/root/kind: missing widget kind"},
        {v + R"("root": {"kind": "panel", "children": [{"kind": "slider"}]}})",
         "/root/children/0/kind: unknown widget kind \"slider\""},
        {v + R"("root": {"kind": "panel", "tag": "3"}})", "/root/tag: expected an integer"},
        {v + R"("root": {"kind": "panel", "tag": 1.5}})", "/root/tag: expected an integer"},
        {v + R"("root": {"kind": "panel", "tag": 99999999999}})", "/root/tag: integer out of range"},
        {v + R"("root": {"kind": "image", "text": "hi"}})", "/root/text: unknown key for widget kind \"image\""},
        {v + R"("root": {"kind": "panel", "position": [1e300, 0]}})", "/root/position/0: number out of range"},
        {v + R"("root": {"kind": "panel", "position": [1]}})", "/root/position: expected an array of two"},
        {v + R"("root": {"kind": "panel", "opacity": 256}})", "/root/opacity: integer out of range (0 to 255)"},
        {v + R"("root": {"kind": "panel", "color": "#12345G"}})", "/root/color: expected a colour"},
        {v + R"("root": {"kind": "panel", "visible": 1}})", "/root/visible: expected true or false"},
        {v + R"("root": {"kind": "label", "fontSize": 0}})", "/root/fontSize: font size must be above 0"},
        {v + R"("root": {"kind": "scrollView", "direction": "diagonal"}})", "/root/direction: expected \"vertical\""},
        {v + R"("root": {"kind": "image", "image": "../../x.png"}})",
         "/root/image: file name \"../../x.png\" leaves the resource folder"},
        {v + R"("root": {"kind": "image", "image": {"frame": "a", "file": "b"}}})", "/root/image: expected a file"},
        {v + R"("root": {"kind": "atlasLabel", "charMap": "d.png"}})", "needs itemWidth and itemHeight"},
        {v + R"("root": {"kind": "panel", "children": {}}})", "/root/children: expected an array of widgets"},
        {deepWidgets, "widgets nested deeper than 32 levels"},
        {deepArrays, "JSON nested deeper than 96 levels at byte"},
        {v + R"("root": {"kind": "panel", "name": "a"}, "animations": [{"name": "x", "tracks": [)"
             R"({"widget": "b", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}]}]}]})",
         "/animations/0/tracks/0/widget: no widget named \"b\""},
        {v + R"("root": {"kind": "panel", "name": "a"}, "animations": [{"name": "x", "tracks": [)"
             R"({"widget": "a", "property": "position", "keys": [{"frame": 5, "value": [0, 0]},)"
             R"({"frame": 5, "value": [1, 1]}]}]}]})",
         "/animations/0/tracks/0/keys/1/frame: key frames must be in increasing frame order"},
        {v + R"("root": {"kind": "panel", "name": "a"}, "animations": [{"name": "x", "tracks": [)"
             R"({"widget": "a", "property": "skew", "keys": [{"frame": 0, "value": 1}]}]}]})",
         "/animations/0/tracks/0/property: unknown property \"skew\""},
        {v + R"("root": {"kind": "panel", "name": "a"}, "animations": [{"name": "x", "tracks": [)"
             R"({"widget": "a", "property": "opacity", "keys": [{"frame": 0, "value": [1, 2]}]}]}]})",
         "/animations/0/tracks/0/keys/0/value: expected an integer"},
        {v + R"("root": {"kind": "panel", "name": "a"}, "animations": [{"name": "x", "tracks": [)"
             R"({"widget": "a", "property": "rotation", "keys": []}]}]})",
         "/animations/0/tracks/0/keys: expected a non-empty array"},
        {v + R"("root": {"kind": "panel"}, "animations": [{"name": "x"}, {"name": "x"}]})",
         "/animations/1/name: a second animation named \"x\""},
        {v + R"("root": {"kind": "panel", "name": "a/b~c", "children": [{"kind": "panel", "q": 1}]}})",
         "/root/children/0/q: unknown key"},
        {v + R"("root": {"kind": "panel", "a/b": 1}})", "/root/a~1b: unknown key"},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps the line count separate and restores the sink before the
        // next parse.
        LogCapture log;
        std::string error;
        auto doc = parseLayout(c.text, "bad.json", &error);
        EXPECT_FALSE(doc) << c.expected;
        EXPECT_NE(error.find("layout bad.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
        // Fatal on a mismatch, because the next line reads the first entry.
        ASSERT_EQ(log.lines.size(), 1u) << c.expected;
        // The logged line may have more text around it, but it must contain the returned error
        // unchanged.
        EXPECT_NE(log.lines[0].find(error), std::string::npos);
    }
}

// The layout's own file name is dropped and the relative name is joined to its folder. Empty and
// "." segments vanish and ".." removes the segment before it, so "ui/main.json" with
// "..//x//a.png" gives "x/a.png".
TEST(LayoutParser, RelativeNamesFoldAgainstTheLayoutFolder)
{
    struct Case {
        const char* layout;
        const char* relative;
        const char* expected;
    };
    // An empty result means refusal: the name climbs above the resource folder, is absolute, or
    // folds away to nothing, as "sub/.." does. One ".." from "ui" is allowed, a second is not.
    const Case cases[] = {
        {"main.json", "a.png", "a.png"},
        {"ui/main.json", "a.png", "ui/a.png"},
        {"ui/menu/main.json", "../common/./a.png", "ui/common/a.png"},
        {"ui/main.json", "..//x//a.png", "x/a.png"},
        {"ui/main.json", "../../a.png", ""},
        {"main.json", "/etc/passwd", ""},
        {"main.json", "sub/..", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveRelativeToLayout(c.layout, c.relative), c.expected) << c.layout << " + " << c.relative;
    }
}
