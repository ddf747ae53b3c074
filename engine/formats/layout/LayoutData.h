#pragma once
// The in-memory form of a UI layout file (docs/formats/ui-layout.md): a
// widget tree and named key-frame animations. Plain values only; the widget
// nodes are built from it by engine/ui's reader.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {
namespace layout {

enum class WidgetKind {
    Panel,
    Image,
    Button,
    Label,
    AtlasLabel,
    ScrollView,
    PageView,
    TextField,
    LoadingBar,
    CheckBox,
};

// The kind's name as written in files ("scrollView"); "" for no kind.
const char* widgetKindName(WidgetKind kind);

// A picture a widget shows: a file (already resolved against the layout's
// folder into a resource name) or a frame of one of the layout's sheets.
struct Picture {
    enum class Source { None, File, Frame };
    Source source = Source::None;
    std::string name;

    bool empty() const { return source == Source::None; }
};

enum class HorizontalAlignment { Left, Center, Right };
enum class ScrollDirection { None, Vertical, Horizontal };
enum class BarDirection { LeftToRight, RightToLeft };

struct PanelProps {
    bool hasBackgroundColor = false;
    Color3B backgroundColor;
    std::uint8_t backgroundOpacity = 255;
    Picture backgroundImage;
    bool clipping = false;
};

struct ImageProps {
    Picture image;
};

struct ButtonProps {
    Picture normal;
    Picture pressed;
    Picture disabled;
    std::string titleText;
    std::string titleFontName;
    float titleFontSize = 20;
    Color3B titleColor;
    bool bright = true;
    bool enabled = true;
};

struct LabelProps {
    std::string text;
    std::string fontName;
    float fontSize = 20;
    HorizontalAlignment alignment = HorizontalAlignment::Left;
    // Zero: the text's own size, no wrapping.
    Size areaSize;
};

// Text drawn from a strip of equally sized glyph cells, the first cell being
// `startChar`.
struct AtlasLabelProps {
    std::string text;
    Picture charMap;
    float itemWidth = 0;
    float itemHeight = 0;
    std::string startChar = "0";
};

struct ScrollViewProps {
    PanelProps panel;
    ScrollDirection direction = ScrollDirection::Vertical;
    // Zero: the view's own size.
    Size innerSize;
    bool bounce = false;
};

struct WidgetData;

struct PageViewProps {
    PanelProps panel;
    std::vector<WidgetData> pages;
};

struct TextFieldProps {
    std::string text;
    std::string placeholder;
    std::string fontName;
    float fontSize = 20;
    // In UTF-8 characters; 0 means no limit.
    int maxLength = 0;
    // Zero: the widget's size.
    Size touchSize;
};

struct LoadingBarProps {
    Picture texture;
    float percent = 0;
    BarDirection direction = BarDirection::LeftToRight;
};

struct CheckBoxProps {
    Picture background;
    Picture backgroundSelected;
    Picture cross;
    Picture backgroundDisabled;
    Picture crossDisabled;
    bool selected = false;
};

using WidgetProps = std::variant<PanelProps, ImageProps, ButtonProps, LabelProps, AtlasLabelProps,
                                 ScrollViewProps, PageViewProps, TextFieldProps, LoadingBarProps,
                                 CheckBoxProps>;

struct WidgetData {
    WidgetKind kind = WidgetKind::Panel;
    std::string name;
    int tag = -1;
    Vec2 position;
    Vec2 anchor{0.5f, 0.5f};
    // Zero for kinds that take their picture's or text's size.
    Size size;
    bool hasSize = false;
    Vec2 scale{1, 1};
    float rotation = 0;
    bool visible = true;
    bool touchEnabled = false;
    Color3B color;
    std::uint8_t opacity = 255;
    int zOrder = 0;
    WidgetProps props;
    std::vector<WidgetData> children;

    template <class P>
    const P* propsAs() const { return std::get_if<P>(&props); }
};

// One animated property of one widget.
enum class AnimatedProperty { Position, Scale, Rotation, Opacity, Visible, Color };

const char* animatedPropertyName(AnimatedProperty property);

struct KeyFrame {
    int frame = 0;
    // Position (x, y), scale (x, y), rotation (degrees), opacity (0–255),
    // visible (0 or 1), colour (r, g, b): as many components as the property has.
    float value[3] = {0, 0, 0};
};

struct AnimationTrack {
    std::string widgetName;
    AnimatedProperty property = AnimatedProperty::Position;
    // Strictly increasing frames.
    std::vector<KeyFrame> keys;
};

struct AnimationData {
    std::string name;
    // Frames per second of the frame indices.
    static constexpr int kFramesPerSecond = 60;
    // The animation's length in frames: the last key frame of any track.
    int lengthFrames = 0;
    std::vector<AnimationTrack> tracks;
};

struct LayoutDocument {
    // Where it was read from; also the key the reader caches it under.
    std::string sourceName;
    int version = 1;
    Size designSize{800, 480};
    // Sprite-sheet property lists (resource names) whose frames pictures may name.
    std::vector<std::string> sheets;
    WidgetData root;
    std::vector<AnimationData> animations;

    // Null when there is none.
    const AnimationData* animationNamed(const std::string& name) const;
};

} // namespace layout
} // namespace engine
