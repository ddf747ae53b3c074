/*
 * Turns the bytes of a JSON layout into a LayoutDocument, or into one message that points at the
 * first problem. parseLayout bounds the size and the nesting, lets the JSON library build a tree
 * and hands that to a Parser, which goes from parseDocument to parseWidget and parseKindProps, and
 * back to parseWidget for children and pages. Its read methods check type and range for each
 * value. Widget names are collected on the way for the animation tracks to be checked against, so
 * the root must be read before the animations. kindTable supplies kind names, legal keys and
 * defaults; resolveRelativeToLayout turns file references into resource names.
 */
#include "engine/formats/layout/LayoutParser.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <set>
#include <unordered_set>

namespace engine {
namespace layout {

namespace {

using Json = nlohmann::ordered_json;

// JSON pointer of a member or element below `parent` (RFC 6901 escaping).
std::string childPath(const std::string& parent, const std::string& key)
{
    // For the key "a/b~c" below "/root" the result is "/root/a~1b~0c". Both characters are
    // replaced in a single pass, so the '~' of a fresh "~1" is not escaped a second time.
    std::string path = parent;
    path += '/';
    for (char c : key) {
        if (c == '~') {
            path += "~0";
        } else if (c == '/') {
            path += "~1";
        } else {
            path += c;
        }
    }
    return path;
}

// An index is digits alone and needs no escaping: index 2 below "/sheets" gives "/sheets/2".
std::string childPath(const std::string& parent, std::size_t index)
{
    return parent + "/" + std::to_string(index);
}

// The pointer to the whole document is the empty string, which would leave a hole in a message, so
// "/" is shown in its place.
std::string pathOrRoot(const std::string& path) { return path.empty() ? std::string("/") : path; }

// Refuses nesting deeper than the cap before the JSON library sees the text,
// so neither its parser nor its destructor can run out of stack.
bool nestingWithinLimit(const std::string& bytes, int limit, std::size_t& offendingOffset)
{
    // Counts both sorts of bracket together without pairing them; wrong pairs and surplus closers
    // are left for the JSON parser to refuse. With a limit of 2, "[[],[]]" passes and "[[[" is
    // refused at offset 2.
    int depth = 0;
    bool inString = false;
    // Holds for just the one byte after a backslash. In \" the quote therefore does not end the
    // string, while in \\" the second backslash is used up and the quote does end it.
    bool escaped = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Brackets inside a string are text, so a label reading "[[[[" adds no depth. Scanning
        // byte by byte is enough for UTF-8, since the bytes of a multi-byte character are all 0x80
        // or above and cannot equal a quote, a backslash or a bracket.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                // Written only on refusal; otherwise the caller's value stays as it was.
                offendingOffset = i;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Keys that a widget of any kind may carry. parseWidget reads "kind" first, "children" last and
// the others in its loop; a key added here needs a branch there too, or it would be accepted and
// ignored.
const std::set<std::string>& commonWidgetKeys()
{
    static const std::set<std::string> keys = {"kind",  "name",     "tag",     "position",     "anchor",
                                               "size",  "scale",    "rotation", "visible",     "touchEnabled",
                                               "color", "opacity",  "z",        "children"};
    return keys;
}

// The keys that parsePanelProps reads. kindTable merges them into the rows of the containers, so
// those rows list just their own extra keys.
const std::set<std::string>& panelKeys()
{
    static const std::set<std::string> keys = {"backgroundColor", "backgroundOpacity", "backgroundImage",
                                               "clipping"};
    return keys;
}

// What the parser has to know about a kind before it reads the widget. touchableByDefault and
// container decide the touchEnabled and anchor that a file may leave out. container also admits
// the panel keys, so it must be true for exactly the kinds whose case in parseKindProps calls
// parsePanelProps. It has no say over "children", which is a common key.
struct KindInfo {
    WidgetKind kind;
    const char* name;
    bool touchableByDefault;
    bool container;
    std::set<std::string> keys;
};

// Built at the first call and unchanged afterwards, which keeps the pointers from kindInfoByName
// valid. A new kind needs a row here, a props type in WidgetProps and a case in parseKindProps.
const std::vector<KindInfo>& kindTable()
{
    // The lambda runs once, on the spot, so the rows can still be completed before the table
    // becomes const.
    static const std::vector<KindInfo> table = [] {
        std::vector<KindInfo> t = {
            {WidgetKind::Panel, "panel", false, true, {}},
            {WidgetKind::Image, "image", false, false, {"image"}},
            {WidgetKind::Button,
             "button",
             true,
             false,
             {"normal", "pressed", "disabled", "titleText", "titleFontName", "titleFontSize", "titleColor",
              "bright", "enabled"}},
            {WidgetKind::Label, "label", false, false, {"text", "fontName", "fontSize", "alignment", "areaSize"}},
            {WidgetKind::AtlasLabel,
             "atlasLabel",
             false,
             false,
             {"text", "charMap", "itemWidth", "itemHeight", "startChar"}},
            {WidgetKind::ScrollView, "scrollView", true, true, {"direction", "innerSize", "bounce"}},
            {WidgetKind::PageView, "pageView", true, true, {"pages"}},
            {WidgetKind::TextField,
             "textField",
             true,
             false,
             {"text", "placeholder", "fontName", "fontSize", "maxLength", "touchSize"}},
            {WidgetKind::LoadingBar, "loadingBar", false, false, {"texture", "percent", "direction"}},
            {WidgetKind::CheckBox,
             "checkBox",
             true,
             false,
             {"background", "backgroundSelected", "cross", "backgroundDisabled", "crossDisabled", "selected"}},
        };
        // A scroll view, for example, ends up with its own three keys and the four panel keys,
        // seven besides the common ones.
        for (KindInfo& info : t) {
            if (info.container) {
                info.keys.insert(panelKeys().begin(), panelKeys().end());
            }
        }
        return t;
    }();
    return table;
}

// The match is exact and case-sensitive: "button" is found, "Button" gives null, which parseWidget
// reports as an unknown kind.
const KindInfo* kindInfoByName(const std::string& name)
{
    for (const KindInfo& info : kindTable()) {
        if (name == info.name) {
            return &info;
        }
    }
    return nullptr;
}

// Walks one document. The first problem found is kept and everything after
// it is skipped: each reader returns false as soon as `_error` is set.
class Parser {
public:
    // One parser serves one document: the error, the two counters and the collected names are not
    // reset between runs.
    explicit Parser(const std::string& sourceName) : _sourceName(sourceName) {}

    // Fills `document` while it checks, so after a false return the document is half filled and
    // has to be dropped; error() then has the reason.
    bool parseDocument(const Json& json, LayoutDocument& document);
    const std::string& error() const { return _error; }

private:
    // The result is false in each case, so callers can write `return fail(...)` or `test ||
    // fail(...)`. As every false result in this class starts here, a failed parse is sure to have
    // a non-empty error.
    bool fail(const std::string& path, const std::string& problem)
    {
        if (_error.empty()) {
            // A complete message looks like "layout ui/menu.json: /root/size: expected an array of
            // two numbers".
            _error = "layout " + _sourceName + ": " + pathOrRoot(path) + ": " + problem;
        }
        return false;
    }

    // `what` finishes the sentence "unknown key for ...", for example "an animation track".
    bool checkKeys(const Json& object, const std::string& path, const std::set<std::string>& allowed,
                   const char* what);
    bool requireObject(const Json& value, const std::string& path);

    // The readers test the JSON type before they convert, because get<>() throws on a wrong type
    // and parseLayout catches exceptions only around the parsing of the text. Both ends of a
    // min–max range are accepted values.
    bool readNumber(const Json& value, const std::string& path, float min, float max, float& out);
    bool readInt(const Json& value, const std::string& path, long long min, long long max, int& out);
    bool readBool(const Json& value, const std::string& path, bool& out);
    bool readString(const Json& value, const std::string& path, std::string& out);
    bool readPair(const Json& value, const std::string& path, float min, float max, float& a, float& b);
    bool readVec2(const Json& value, const std::string& path, float min, float max, Vec2& out);
    bool readSize(const Json& value, const std::string& path, Size& out);
    bool readScale(const Json& value, const std::string& path, Vec2& out);
    bool readColor(const Json& value, const std::string& path, Color3B& out);
    bool readOpacity(const Json& value, const std::string& path, std::uint8_t& out);
    bool readFontSize(const Json& value, const std::string& path, float& out);
    bool readPicture(const Json& value, const std::string& path, Picture& out);
    bool readResourceName(const Json& value, const std::string& path, std::string& out);

    // `depth` is the level of the widget being read, the root being 1. `path` is its JSON pointer
    // and serves the messages alone.
    bool parseWidget(const Json& json, const std::string& path, int depth, WidgetData& widget);
    bool parseKindProps(const Json& json, const std::string& path, int depth, WidgetData& widget);
    bool parsePanelProps(const Json& json, const std::string& path, PanelProps& props);
    bool parseChildren(const Json& array, const std::string& path, int depth, std::vector<WidgetData>& out);

    bool parseAnimations(const Json& json, const std::string& path, std::vector<AnimationData>& out);
    bool parseTrack(const Json& json, const std::string& path, AnimationTrack& track);
    bool parseKeyValue(const Json& json, const std::string& path, AnimatedProperty property, KeyFrame& key);

    // A reference, not a copy: the caller's string has to outlive the parser. It is also the base
    // against which file names are resolved.
    const std::string& _sourceName;
    std::string _error;
    // Runs over the whole document, pages of page views included, not per parent.
    int _widgetCount = 0;
    // Runs over the tracks of all animations together.
    int _keyFrameCount = 0;
    // Names of the widgets read so far, without the unnamed ones. Two widgets of the same name
    // make one entry, so a hit tells that the name exists, not that it is unique.
    std::unordered_set<std::string> _widgetNames;
};

bool Parser::requireObject(const Json& value, const std::string& path)
{
    return value.is_object() || fail(path, "expected an object");
}

// Refusing unknown keys makes a misspelt optional key an error; without this the default would
// stay in place and nobody would be told. The path in the message ends in the offending key.
bool Parser::checkKeys(const Json& object, const std::string& path, const std::set<std::string>& allowed,
                       const char* what)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!allowed.count(it.key())) {
            return fail(childPath(path, it.key()), std::string("unknown key for ") + what);
        }
    }
    return true;
}

bool Parser::readNumber(const Json& value, const std::string& path, float min, float max, float& out)
{
    if (!value.is_number()) {
        return fail(path, "expected a number");
    }
    const double number = value.get<double>();
    // Compared as a double, before narrowing. With a max of 100 the value 100.0000001 is refused
    // here, whereas as a float it would round to 100 and pass.
    if (!std::isfinite(number) || number < min || number > max) {
        char range[96];
        // The longest text is 53 bytes with its terminator: 26 fixed characters and two %g numbers
        // of up to 13 each.
        std::snprintf(range, sizeof range, "number out of range (%g to %g)", static_cast<double>(min),
                      static_cast<double>(max));
        return fail(path, range);
    }
    out = static_cast<float>(number);
    return true;
}

bool Parser::readInt(const Json& value, const std::string& path, long long min, long long max, int& out)
{
    if (!value.is_number()) {
        return fail(path, "expected an integer");
    }
    // The library stores 3.0 and 1e2 as floating point. Whole values written that way are
    // accepted, so 1e2 reads as 100, while 2.5 is refused.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::floor(number) != number) {
            return fail(path, "expected an integer");
        }
        // The range has to be tested on the double, since converting a double that does not fit an
        // int is undefined behaviour.
        if (number < static_cast<double>(min) || number > static_cast<double>(max)) {
            return fail(path, "integer out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
        }
        out = static_cast<int>(number);
        return true;
    }
    bool inRange;
    long long number = 0;
    // Integers without a minus sign are held as unsigned. They are compared as unsigned because
    // 18446744073709551615 would turn into -1 as a long long and then pass as a tag. `min` is not
    // consulted on this branch: callers must pass zero or less, as all the calls here do.
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        inRange = u <= static_cast<unsigned long long>(max);
        number = inRange ? static_cast<long long>(u) : 0;
    } else {
        number = value.get<long long>();
        inRange = number >= min && number <= max;
    }
    if (!inRange) {
        return fail(path, "integer out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
    }
    out = static_cast<int>(number);
    return true;
}

bool Parser::readBool(const Json& value, const std::string& path, bool& out)
{
    if (!value.is_boolean()) {
        return fail(path, "expected true or false");
    }
    out = value.get<bool>();
    return true;
}

bool Parser::readString(const Json& value, const std::string& path, std::string& out)
{
    if (!value.is_string()) {
        return fail(path, "expected a string");
    }
    out = value.get<std::string>();
    return true;
}

// The elements are read in order and the first bad one ends the reading, with its own index in the
// path, as in "/root/position/1". `a` may already be written when `b` is refused.
bool Parser::readPair(const Json& value, const std::string& path, float min, float max, float& a, float& b)
{
    if (!value.is_array() || value.size() != 2) {
        return fail(path, "expected an array of two numbers");
    }
    return readNumber(value[0], childPath(path, 0), min, max, a) &&
           readNumber(value[1], childPath(path, 1), min, max, b);
}

bool Parser::readVec2(const Json& value, const std::string& path, float min, float max, Vec2& out)
{
    return readPair(value, path, min, max, out.x, out.y);
}

// Zero is allowed for either side, as in "areaSize" or "innerSize", where it has a meaning;
// parseDocument adds a stricter test for the design size.
bool Parser::readSize(const Json& value, const std::string& path, Size& out)
{
    return readPair(value, path, 0, LayoutLimits::kMaxCoordinate, out.width, out.height);
}

// A single number stands for both axes, so 2 gives (2, 2). Negative factors down to -1000 are
// accepted. Widgets and scale key frames both come through here and so accept the same two
// spellings.
bool Parser::readScale(const Json& value, const std::string& path, Vec2& out)
{
    constexpr float kMaxScale = 1000;
    if (value.is_number()) {
        float s = 1;
        if (!readNumber(value, path, -kMaxScale, kMaxScale, s)) {
            return false;
        }
        out = Vec2(s, s);
        return true;
    }
    return readVec2(value, path, -kMaxScale, kMaxScale, out);
}

bool Parser::readColor(const Json& value, const std::string& path, Color3B& out)
{
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        unsigned rgb = 0;
        // A wrong length or a missing '#' makes `ok` false at once, and the loop below does not
        // run.
        bool ok = text.size() == 7 && text[0] == '#';
        for (std::size_t i = 1; ok && i < text.size(); ++i) {
            const char c = text[i];
            unsigned digit;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                ok = false;
                break;
            }
            // Each digit shifts the earlier ones up by four bits: after six digits "#FF8000" has
            // become 0xFF8000.
            rgb = rgb * 16 + digit;
        }
        if (!ok) {
            return fail(path, "expected a colour \"#RRGGBB\" or [r, g, b]");
        }
        // Taking 0xFF8000 apart: the shift by 16 leaves 255 for red, the shift by 8 with the mask
        // leaves 128 for green, and the low byte is 0 for blue.
        out = Color3B(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>((rgb >> 8) & 0xff),
                      static_cast<std::uint8_t>(rgb & 0xff));
        return true;
    }
    if (!value.is_array() || value.size() != 3) {
        return fail(path, "expected a colour \"#RRGGBB\" or [r, g, b]");
    }
    // readInt holds each channel to 0–255, so the casts below lose nothing. A bad channel is
    // reported under its own index, such as "/root/color/1".
    int channel[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (!readInt(value[i], childPath(path, i), 0, 255, channel[i])) {
            return false;
        }
    }
    out = Color3B(static_cast<std::uint8_t>(channel[0]), static_cast<std::uint8_t>(channel[1]),
                  static_cast<std::uint8_t>(channel[2]));
    return true;
}

bool Parser::readOpacity(const Json& value, const std::string& path, std::uint8_t& out)
{
    // readInt writes an int, so the value passes through one; after the range check it fits the 8
    // bits of `out`.
    int opacity = 255;
    if (!readInt(value, path, 0, 255, opacity)) {
        return false;
    }
    out = static_cast<std::uint8_t>(opacity);
    return true;
}

bool Parser::readFontSize(const Json& value, const std::string& path, float& out)
{
    if (!readNumber(value, path, 0, LayoutLimits::kMaxFontSize, out)) {
        return false;
    }
    // readNumber accepts its lower bound, so zero needs a test of its own. The test looks at the
    // stored float, so a number such as 1e-60, which narrows to 0, is refused as well.
    return out > 0 || fail(path, "font size must be above 0");
}

bool Parser::readResourceName(const Json& value, const std::string& path, std::string& out)
{
    std::string relative;
    if (!readString(value, path, relative)) {
        return false;
    }
    // Tested apart from the resolving below, which also answers with an empty string; an empty
    // name would otherwise be reported as leaving the resource folder.
    if (relative.empty()) {
        return fail(path, "empty file name");
    }
    // Both the layout's name and the result are relative to the resource root. An empty result is
    // the refusal, for instance for a leading '/' or for more ".." than there are folders.
    out = resolveRelativeToLayout(_sourceName, relative);
    if (out.empty()) {
        return fail(path, "file name \"" + relative + "\" leaves the resource folder");
    }
    return true;
}

bool Parser::readPicture(const Json& value, const std::string& path, Picture& out)
{
    // The short form: "a.png" means the same as {"file": "a.png"}.
    if (value.is_string()) {
        out.source = Picture::Source::File;
        return readResourceName(value, path, out.name);
    }
    // Exactly one member is allowed, so an object with both "file" and "frame" is refused and
    // neither wins silently. An empty object fails on the size test.
    if (!value.is_object() || value.size() != 1 || !(value.contains("file") || value.contains("frame"))) {
        return fail(path, "expected a file name or {\"file\": …} or {\"frame\": …}");
    }
    if (value.contains("file")) {
        out.source = Picture::Source::File;
        return readResourceName(value["file"], childPath(path, "file"), out.name);
    }
    // A frame name is kept as written, because it is a name within a sheet and not a path. Whether
    // one of the layout's sheets has such a frame is not checked here.
    out.source = Picture::Source::Frame;
    if (!readString(value["frame"], childPath(path, "frame"), out.name)) {
        return false;
    }
    return !out.name.empty() || fail(childPath(path, "frame"), "empty frame name");
}

bool Parser::parseDocument(const Json& json, LayoutDocument& document)
{
    if (!requireObject(json, "")) {
        return false;
    }
    static const std::set<std::string> topKeys = {"version", "designSize", "sheets", "root", "animations"};
    if (!checkKeys(json, "", topKeys, "a layout file")) {
        return false;
    }
    if (!json.contains("version")) {
        return fail("/version", "missing (this reader reads version 1)");
    }
    // The range is wide on purpose of the message: version 2 should be reported as unsupported by
    // the test below, not as a number out of range.
    if (!readInt(json["version"], "/version", 0, std::numeric_limits<int>::max(), document.version)) {
        return false;
    }
    if (document.version != 1) {
        return fail("/version", "unsupported version " + std::to_string(document.version) +
                                    " (this reader reads version 1)");
    }
    // Without the key the document keeps its default of 800 by 480.
    if (json.contains("designSize")) {
        if (!readSize(json["designSize"], "/designSize", document.designSize)) {
            return false;
        }
        if (document.designSize.width <= 0 || document.designSize.height <= 0) {
            return fail("/designSize", "must be larger than zero");
        }
    }
    if (json.contains("sheets")) {
        const Json& sheets = json["sheets"];
        if (!sheets.is_array()) {
            return fail("/sheets", "expected an array of sprite-sheet file names");
        }
        // Sheet names are resolved in the same way as picture files; their order is kept, and so
        // are repeated entries.
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            std::string sheet;
            if (!readResourceName(sheets[i], childPath("/sheets", i), sheet)) {
                return false;
            }
            document.sheets.push_back(sheet);
        }
    }
    if (!json.contains("root")) {
        return fail("/root", "missing root widget");
    }
    // The root counts as level 1, so a tree may have exactly kMaxWidgetDepth levels.
    if (!parseWidget(json["root"], "/root", 1, document.root)) {
        return false;
    }
    if (json.contains("animations")) {
        return parseAnimations(json["animations"], "/animations", document.animations);
    }
    return true;
}

// Reads one widget and, through parseKindProps and parseChildren, everything below it. The kind is
// settled before the other keys because it decides which of them are legal and which defaults
// apply.
bool Parser::parseWidget(const Json& json, const std::string& path, int depth, WidgetData& widget)
{
    if (!requireObject(json, path)) {
        return false;
    }
    if (depth > LayoutLimits::kMaxWidgetDepth) {
        return fail(path, "widgets nested deeper than " + std::to_string(LayoutLimits::kMaxWidgetDepth) + " levels");
    }
    // Counted on entry, before anything below the widget is read, so the walk stops at the first
    // widget over the limit.
    if (++_widgetCount > LayoutLimits::kMaxWidgets) {
        return fail(path, "more than " + std::to_string(LayoutLimits::kMaxWidgets) + " widgets");
    }
    if (!json.contains("kind")) {
        return fail(childPath(path, "kind"), "missing widget kind");
    }
    std::string kindName;
    if (!readString(json["kind"], childPath(path, "kind"), kindName)) {
        return false;
    }
    const KindInfo* info = kindInfoByName(kindName);
    if (!info) {
        return fail(childPath(path, "kind"), "unknown widget kind \"" + kindName + "\"");
    }
    // A copy, since the common set is shared by all widgets and must not take on the keys of one
    // kind.
    std::set<std::string> allowed = commonWidgetKeys();
    allowed.insert(info->keys.begin(), info->keys.end());
    // The string built for `what` is a temporary that lives until this whole condition has been
    // evaluated, so its c_str() stays valid throughout the call.
    if (!checkKeys(json, path, allowed, (std::string("widget kind \"") + info->name + "\"").c_str())) {
        return false;
    }

    // The defaults of the kind go in before the loop, so a value from the file replaces them
    // wherever its key stands. Containers are anchored at (0, 0), other kinds at their middle.
    widget.kind = info->kind;
    widget.touchEnabled = info->touchableByDefault;
    widget.anchor = info->container ? Vec2(0, 0) : Vec2(0.5f, 0.5f);
    const float maxCoord = LayoutLimits::kMaxCoordinate;
    // "kind", "children" and the keys of the particular kind match no branch and pass with `ok`
    // still true; they are handled before or after the loop. Within it, the first bad value in
    // file order is the one reported.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        const std::string at = childPath(path, key);
        bool ok = true;
        if (key == "name") {
            ok = readString(value, at, widget.name);
        } else if (key == "tag") {
            ok = readInt(value, at, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), widget.tag);
        } else if (key == "position") {
            ok = readVec2(value, at, -maxCoord, maxCoord, widget.position);
        } else if (key == "anchor") {
            ok = readVec2(value, at, -100, 100, widget.anchor);
        } else if (key == "size") {
            ok = readSize(value, at, widget.size);
            // Tells a size that was given, even [0, 0], from one that was left out.
            widget.hasSize = true;
        } else if (key == "scale") {
            ok = readScale(value, at, widget.scale);
        } else if (key == "rotation") {
            ok = readNumber(value, at, -36000, 36000, widget.rotation);
        } else if (key == "visible") {
            ok = readBool(value, at, widget.visible);
        } else if (key == "touchEnabled") {
            ok = readBool(value, at, widget.touchEnabled);
        } else if (key == "color") {
            ok = readColor(value, at, widget.color);
        } else if (key == "opacity") {
            ok = readOpacity(value, at, widget.opacity);
        } else if (key == "z") {
            ok = readInt(value, at, -100000, 100000, widget.zOrder);
        }
        if (!ok) {
            return false;
        }
    }
    // An unnamed widget is not recorded and so cannot be the target of an animation track.
    if (!widget.name.empty()) {
        _widgetNames.insert(widget.name);
    }
    if (!parseKindProps(json, path, depth, widget)) {
        return false;
    }
    if (json.contains("children")) {
        return parseChildren(json["children"], childPath(path, "children"), depth, widget.children);
    }
    return true;
}

bool Parser::parseChildren(const Json& array, const std::string& path, int depth, std::vector<WidgetData>& out)
{
    if (!array.is_array()) {
        return fail(path, "expected an array of widgets");
    }
    // Sized once, before the recursion, so the reference to out[i] stays valid while the subtree
    // below it is filled. The order in the file is kept.
    out.resize(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        // The new level is added here for children and pages alike: a page of a page view at level
        // 3 is at level 4.
        if (!parseWidget(array[i], childPath(path, i), depth + 1, out[i])) {
            return false;
        }
    }
    return true;
}

// Shared by panel, scroll view and page view. A missing key leaves its default: no colour, opacity
// 255, no picture, no clipping.
bool Parser::parsePanelProps(const Json& json, const std::string& path, PanelProps& props)
{
    if (json.contains("backgroundColor")) {
        // The flag is needed because each Color3B value is a real colour, so the default one could
        // not stand for "none".
        props.hasBackgroundColor = true;
        if (!readColor(json["backgroundColor"], childPath(path, "backgroundColor"), props.backgroundColor)) {
            return false;
        }
    }
    if (json.contains("backgroundOpacity") &&
        !readOpacity(json["backgroundOpacity"], childPath(path, "backgroundOpacity"), props.backgroundOpacity)) {
        return false;
    }
    if (json.contains("backgroundImage") &&
        !readPicture(json["backgroundImage"], childPath(path, "backgroundImage"), props.backgroundImage)) {
        return false;
    }
    if (json.contains("clipping") && !readBool(json["clipping"], childPath(path, "clipping"), props.clipping)) {
        return false;
    }
    return true;
}

// Stores the alternative of WidgetProps that belongs to widget.kind, so parseWidget has to set the
// kind first; propsAs() gives null for any other type. Several cases store their props even when a
// member was refused, which has no effect, as a false result abandons the whole document.
bool Parser::parseKindProps(const Json& json, const std::string& path, int depth, WidgetData& widget)
{
    // Reads an optional member with one of the readers above.
    auto optional = [&](const char* key, auto&& reader) {
        // A missing member counts as success: the && chains go on and the default in the props
        // struct stays. The contains() test has to come first, because operator[] on a const Json
        // is undefined for a key that is not there.
        return !json.contains(key) || reader(json[key], childPath(path, key));
    };
    // This helper and the four after it bind a key and a target to one reader, so that a case can
    // list its members as a single && chain.
    auto picture = [&](const char* key, Picture& out) {
        return optional(key, [&](const Json& v, const std::string& at) { return readPicture(v, at, out); });
    };
    auto text = [&](const char* key, std::string& out) {
        return optional(key, [&](const Json& v, const std::string& at) { return readString(v, at, out); });
    };
    auto boolean = [&](const char* key, bool& out) {
        return optional(key, [&](const Json& v, const std::string& at) { return readBool(v, at, out); });
    };
    auto fontSize = [&](const char* key, float& out) {
        return optional(key, [&](const Json& v, const std::string& at) { return readFontSize(v, at, out); });
    };
    auto size = [&](const char* key, Size& out) {
        return optional(key, [&](const Json& v, const std::string& at) { return readSize(v, at, out); });
    };

    switch (widget.kind) {
    case WidgetKind::Panel: {
        PanelProps props;
        if (!parsePanelProps(json, path, props)) {
            return false;
        }
        widget.props = props;
        return true;
    }
    case WidgetKind::Image: {
        ImageProps props;
        if (!picture("image", props.image)) {
            return false;
        }
        widget.props = props;
        return true;
    }
    case WidgetKind::Button: {
        ButtonProps props;
        // The chain stops at the first member that fails. If several are wrong, the order written
        // here, not the order in the file, decides which one is reported.
        bool ok = picture("normal", props.normal) && picture("pressed", props.pressed) &&
                  picture("disabled", props.disabled) && text("titleText", props.titleText) &&
                  text("titleFontName", props.titleFontName) && fontSize("titleFontSize", props.titleFontSize) &&
                  optional("titleColor",
                           [&](const Json& v, const std::string& at) { return readColor(v, at, props.titleColor); }) &&
                  boolean("bright", props.bright) && boolean("enabled", props.enabled);
        widget.props = props;
        return ok;
    }
    case WidgetKind::Label: {
        LabelProps props;
        bool ok = text("text", props.text) && text("fontName", props.fontName) && fontSize("fontSize", props.fontSize) &&
                  size("areaSize", props.areaSize) &&
                  optional("alignment", [&](const Json& v, const std::string& at) {
                      std::string name;
                      if (!readString(v, at, name)) {
                          return false;
                      }
                      if (name == "left") {
                          props.alignment = HorizontalAlignment::Left;
                      } else if (name == "center") {
                          props.alignment = HorizontalAlignment::Center;
                      } else if (name == "right") {
                          props.alignment = HorizontalAlignment::Right;
                      } else {
                          return fail(at, "expected \"left\", \"center\" or \"right\"");
                      }
                      return true;
                  });
        widget.props = props;
        return ok;
    }
    case WidgetKind::AtlasLabel: {
        AtlasLabelProps props;
        const float maxCoord = LayoutLimits::kMaxCoordinate;
        bool ok = text("text", props.text) && picture("charMap", props.charMap) &&
                  optional("itemWidth",
                           [&](const Json& v, const std::string& at) {
                               return readNumber(v, at, 0, maxCoord, props.itemWidth);
                           }) &&
                  optional("itemHeight",
                           [&](const Json& v, const std::string& at) {
                               return readNumber(v, at, 0, maxCoord, props.itemHeight);
                           }) &&
                  text("startChar", props.startChar);
        // size() counts bytes, so the start character has to be a one-byte one: "é" takes two
        // bytes in UTF-8 and is refused. Without the key the default "0" passes.
        if (ok && props.startChar.size() != 1) {
            ok = fail(childPath(path, "startChar"), "expected exactly one character");
        }
        // Both cell sizes default to 0, so giving a charMap and leaving out either of them ends
        // here. Without a charMap zero sizes are accepted. The path is the widget's own, since the
        // rule spans several keys.
        if (ok && !props.charMap.empty() && (props.itemWidth <= 0 || props.itemHeight <= 0)) {
            ok = fail(path, "an atlas label with a charMap needs itemWidth and itemHeight above 0");
        }
        widget.props = props;
        return ok;
    }
    case WidgetKind::ScrollView: {
        ScrollViewProps props;
        bool ok = parsePanelProps(json, path, props.panel) && size("innerSize", props.innerSize) &&
                  boolean("bounce", props.bounce) &&
                  optional("direction", [&](const Json& v, const std::string& at) {
                      std::string name;
                      if (!readString(v, at, name)) {
                          return false;
                      }
                      if (name == "vertical") {
                          props.direction = ScrollDirection::Vertical;
                      } else if (name == "horizontal") {
                          props.direction = ScrollDirection::Horizontal;
                      } else if (name == "none") {
                          props.direction = ScrollDirection::None;
                      } else {
                          return fail(at, "expected \"vertical\", \"horizontal\" or \"none\"");
                      }
                      return true;
                  });
        widget.props = props;
        return ok;
    }
    case WidgetKind::PageView: {
        PageViewProps props;
        bool ok = parsePanelProps(json, path, props.panel) &&
                  optional("pages", [&](const Json& v, const std::string& at) {
                      // `depth` is the level of the page view itself. Pages are full widgets: they
                      // count towards the widget limit, and their names can be the target of
                      // tracks.
                      return parseChildren(v, at, depth, props.pages);
                  });
        // Moved, because the pages may hold whole subtrees that a copy would duplicate.
        widget.props = std::move(props);
        return ok;
    }
    case WidgetKind::TextField: {
        TextFieldProps props;
        bool ok = text("text", props.text) && text("placeholder", props.placeholder) &&
                  text("fontName", props.fontName) && fontSize("fontSize", props.fontSize) &&
                  size("touchSize", props.touchSize) &&
                  optional("maxLength", [&](const Json& v, const std::string& at) {
                      return readInt(v, at, 0, 100000, props.maxLength);
                  });
        widget.props = props;
        return ok;
    }
    case WidgetKind::LoadingBar: {
        LoadingBarProps props;
        bool ok = picture("texture", props.texture) &&
                  optional("percent",
                           [&](const Json& v, const std::string& at) {
                               // A percentage, not a fraction: 50 is half, 0.5 is half of one
                               // percent.
                               return readNumber(v, at, 0, 100, props.percent);
                           }) &&
                  optional("direction", [&](const Json& v, const std::string& at) {
                      std::string name;
                      if (!readString(v, at, name)) {
                          return false;
                      }
                      if (name == "leftToRight") {
                          props.direction = BarDirection::LeftToRight;
                      } else if (name == "rightToLeft") {
                          props.direction = BarDirection::RightToLeft;
                      } else {
                          return fail(at, "expected \"leftToRight\" or \"rightToLeft\"");
                      }
                      return true;
                  });
        widget.props = props;
        return ok;
    }
    case WidgetKind::CheckBox: {
        CheckBoxProps props;
        bool ok = picture("background", props.background) &&
                  picture("backgroundSelected", props.backgroundSelected) && picture("cross", props.cross) &&
                  picture("backgroundDisabled", props.backgroundDisabled) &&
                  picture("crossDisabled", props.crossDisabled) && boolean("selected", props.selected);
        widget.props = props;
        return ok;
    }
    }
    // The ten kinds each return from their case, so this is reached only if WidgetKind gains a
    // value that has no case here.
    return fail(path, "unhandled widget kind");
}

bool Parser::parseAnimations(const Json& json, const std::string& path, std::vector<AnimationData>& out)
{
    if (!json.is_array()) {
        return fail(path, "expected an array of animations");
    }
    static const std::set<std::string> animationKeys = {"name", "tracks"};
    // Names have to be unique within the document, so that the first match found by animationNamed
    // is also the only one. All animations are read in this one call, so a local set is enough.
    std::unordered_set<std::string> names;
    out.resize(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& item = json[i];
        const std::string at = childPath(path, i);
        AnimationData& animation = out[i];
        if (!requireObject(item, at) || !checkKeys(item, at, animationKeys, "an animation")) {
            return false;
        }
        if (!item.contains("name")) {
            return fail(childPath(at, "name"), "missing animation name");
        }
        if (!readString(item["name"], childPath(at, "name"), animation.name)) {
            return false;
        }
        if (animation.name.empty()) {
            return fail(childPath(at, "name"), "empty animation name");
        }
        if (!names.insert(animation.name).second) {
            return fail(childPath(at, "name"), "a second animation named \"" + animation.name + "\"");
        }
        // An animation may come without tracks; it is kept with a length of 0 frames.
        if (!item.contains("tracks")) {
            continue;
        }
        const Json& tracks = item["tracks"];
        const std::string tracksAt = childPath(at, "tracks");
        if (!tracks.is_array()) {
            return fail(tracksAt, "expected an array of tracks");
        }
        animation.tracks.resize(tracks.size());
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            AnimationTrack& track = animation.tracks[t];
            if (!parseTrack(tracks[t], childPath(tracksAt, t), track)) {
                return false;
            }
            // back() needs at least one key, which parseTrack guarantees, and it is the track's
            // latest frame because the frames increase. Tracks ending at frames 30 and 45 give a
            // length of 45, which is 0.75 seconds at 60 frames per second.
            animation.lengthFrames = std::max(animation.lengthFrames, track.keys.back().frame);
        }
    }
    return true;
}

// Reads the property before the keys, since parseKeyValue interprets each value according to
// track.property.
bool Parser::parseTrack(const Json& json, const std::string& path, AnimationTrack& track)
{
    static const std::set<std::string> trackKeys = {"widget", "property", "keys"};
    if (!requireObject(json, path) || !checkKeys(json, path, trackKeys, "an animation track")) {
        return false;
    }
    // None of the three has a default. Checking them together up front also lets the code below
    // index `json` without further tests.
    for (const char* key : {"widget", "property", "keys"}) {
        if (!json.contains(key)) {
            return fail(childPath(path, key), "missing");
        }
    }
    if (!readString(json["widget"], childPath(path, "widget"), track.widgetName)) {
        return false;
    }
    // Catches an empty name too, since unnamed widgets are not in the set.
    if (!_widgetNames.count(track.widgetName)) {
        return fail(childPath(path, "widget"), "no widget named \"" + track.widgetName + "\" in this layout");
    }
    std::string propertyName;
    if (!readString(json["property"], childPath(path, "property"), propertyName)) {
        return false;
    }
    // Matching goes through animatedPropertyName, so each name is spelt in one place only. A new
    // property has to be added to this list, to that function and to parseKeyValue.
    static const AnimatedProperty properties[] = {AnimatedProperty::Position, AnimatedProperty::Scale,
                                                  AnimatedProperty::Rotation, AnimatedProperty::Opacity,
                                                  AnimatedProperty::Visible,  AnimatedProperty::Color};
    bool known = false;
    for (AnimatedProperty property : properties) {
        if (propertyName == animatedPropertyName(property)) {
            track.property = property;
            known = true;
        }
    }
    if (!known) {
        return fail(childPath(path, "property"),
                    "unknown property \"" + propertyName +
                        "\" (expected position, scale, rotation, opacity, visible or color)");
    }
    const Json& keys = json["keys"];
    const std::string keysAt = childPath(path, "keys");
    if (!keys.is_array() || keys.empty()) {
        return fail(keysAt, "expected a non-empty array of key frames");
    }
    static const std::set<std::string> keyKeys = {"frame", "value"};
    track.keys.resize(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Json& item = keys[k];
        const std::string at = childPath(keysAt, k);
        // Counted before the key is read, over all tracks so far, so the limit may be hit in the
        // middle of any of them.
        if (++_keyFrameCount > LayoutLimits::kMaxKeyFrames) {
            return fail(at, "more than " + std::to_string(LayoutLimits::kMaxKeyFrames) + " key frames");
        }
        if (!requireObject(item, at) || !checkKeys(item, at, keyKeys, "a key frame")) {
            return false;
        }
        if (!item.contains("frame") || !item.contains("value")) {
            return fail(at, "a key frame needs \"frame\" and \"value\"");
        }
        KeyFrame& key = track.keys[k];
        if (!readInt(item["frame"], childPath(at, "frame"), 0, LayoutLimits::kMaxFrame, key.frame)) {
            return false;
        }
        // Equal frames are refused as well: 0, 10, 10 fails at the third key. The first key has no
        // predecessor to compare with and may start above frame 0.
        if (k > 0 && key.frame <= track.keys[k - 1].frame) {
            return fail(childPath(at, "frame"), "key frames must be in increasing frame order");
        }
        if (!parseKeyValue(item["value"], childPath(at, "value"), track.property, key)) {
            return false;
        }
    }
    return true;
}

// Each property takes the same spellings and ranges as the widget member of that name. Components
// that a property lacks stay 0 from the default: a scale of 2 gives {2, 2, 0}, the colour
// "#FF8000" gives {255, 128, 0}, and a rotation fills only the first.
bool Parser::parseKeyValue(const Json& json, const std::string& path, AnimatedProperty property, KeyFrame& key)
{
    const float maxCoord = LayoutLimits::kMaxCoordinate;
    switch (property) {
    case AnimatedProperty::Position:
        return readPair(json, path, -maxCoord, maxCoord, key.value[0], key.value[1]);
    case AnimatedProperty::Scale: {
        Vec2 scale;
        if (!readScale(json, path, scale)) {
            return false;
        }
        key.value[0] = scale.x;
        key.value[1] = scale.y;
        return true;
    }
    case AnimatedProperty::Rotation:
        return readNumber(json, path, -36000, 36000, key.value[0]);
    case AnimatedProperty::Opacity: {
        std::uint8_t opacity = 255;
        if (!readOpacity(json, path, opacity)) {
            return false;
        }
        key.value[0] = opacity;
        return true;
    }
    case AnimatedProperty::Visible: {
        bool visible = true;
        if (!readBool(json, path, visible)) {
            return false;
        }
        // Stored as a number so that all properties share the one float array.
        key.value[0] = visible ? 1.0f : 0.0f;
        return true;
    }
    case AnimatedProperty::Color: {
        Color3B color;
        if (!readColor(json, path, color)) {
            return false;
        }
        key.value[0] = color.r;
        key.value[1] = color.g;
        key.value[2] = color.b;
        return true;
    }
    }
    // Reached only by a property that has no case above.
    return fail(path, "unhandled property");
}

} // namespace

// The inverse of kindInfoByName, on the same table, so reading and naming cannot drift apart. The
// result points to a string literal and need not be freed.
const char* widgetKindName(WidgetKind kind)
{
    for (const KindInfo& info : kindTable()) {
        if (info.kind == kind) {
            return info.name;
        }
    }
    return "";
}

// parseTrack compares file text with these names, so changing one changes what files may contain.
const char* animatedPropertyName(AnimatedProperty property)
{
    switch (property) {
    case AnimatedProperty::Position: return "position";
    case AnimatedProperty::Scale: return "scale";
    case AnimatedProperty::Rotation: return "rotation";
    case AnimatedProperty::Opacity: return "opacity";
    case AnimatedProperty::Visible: return "visible";
    case AnimatedProperty::Color: return "color";
    }
    return "";
}

// The pointer leads into `animations`; it holds until that vector is changed or the document is
// destroyed. The name has to match exactly.
const AnimationData* LayoutDocument::animationNamed(const std::string& name) const
{
    for (const AnimationData& animation : animations) {
        if (animation.name == name) {
            return &animation;
        }
    }
    return nullptr;
}

// Works on the text alone and does not look at the disk. For the layout "ui/menu.json" the name
// "../img/a.png" starts from [ui], the ".." removes that segment, and "img/a.png" is left. With
// "../../a.png" the second ".." finds nothing to remove, and the result is empty, which means
// refused.
std::string resolveRelativeToLayout(const std::string& layoutName, const std::string& relative)
{
    if (relative.empty() || relative[0] == '/') {
        return {};
    }
    std::vector<std::string> segments;
    // Adds the segments of `text` to the list, dropping "." and the empty ones of "a//b". It
    // returns false as soon as a ".." would climb above the resource root.
    auto append = [&segments](const std::string& text) {
        std::size_t start = 0;
        // With <= a text that ends in '/' or is empty gets one last pass over an empty segment,
        // which is dropped. `start` then lies past the end and the loop stops.
        while (start <= text.size()) {
            std::size_t end = text.find('/', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            const std::string segment = text.substr(start, end - start);
            if (segment == "..") {
                if (segments.empty()) {
                    return false;
                }
                segments.pop_back();
            } else if (!segment.empty() && segment != ".") {
                segments.push_back(segment);
            }
            start = end + 1;
        }
        return true;
    };
    // Cuts off the layout's own file name. A name without '/' lies at the root, so `relative` is
    // then resolved from there.
    const std::size_t slash = layoutName.rfind('/');
    if (slash != std::string::npos && !append(layoutName.substr(0, slash))) {
        return {};
    }
    // The list can be empty without an error, for instance for "." beside a layout at the root;
    // that names no file and is refused too.
    if (!append(relative) || segments.empty()) {
        return {};
    }
    std::string joined;
    for (const std::string& segment : segments) {
        if (!joined.empty()) {
            joined += '/';
        }
        joined += segment;
    }
    return joined;
}

// Returns null on failure, with the same message in the log and in `error`. `error` may be null;
// on success it is cleared, so text from an earlier call does not linger. Empty input is refused
// as malformed JSON.
std::shared_ptr<const LayoutDocument> parseLayout(const std::string& bytes, const std::string& sourceName,
                                                  std::string* error)
{
    std::string message;
    // Records the problem and yields nullptr, which converts to the empty shared_ptr that
    // parseLayout returns.
    auto refuse = [&](const std::string& problem) {
        message = problem;
        // Passed through "%s" because the message may quote names from the file, and a '%' in them
        // must not be taken as a format.
        logError("%s", message.c_str());
        if (error) {
            *error = message;
        }
        return nullptr;
    };
    // The cheapest test goes first, before any pass over the bytes.
    if (bytes.size() > LayoutLimits::kMaxFileBytes) {
        return refuse("layout " + sourceName + ": file larger than " +
                      std::to_string(LayoutLimits::kMaxFileBytes) + " bytes");
    }
    std::size_t deepAt = 0;
    if (!nestingWithinLimit(bytes, LayoutLimits::kMaxJsonDepth, deepAt)) {
        return refuse("layout " + sourceName + ": JSON nested deeper than " +
                      std::to_string(LayoutLimits::kMaxJsonDepth) + " levels at byte " + std::to_string(deepAt));
    }
    Json json;
    // Besides syntax errors this catches numbers the library cannot represent, such as 1e999.
    try {
        json = Json::parse(bytes);
    } catch (const Json::exception& e) {
        // The library's message already carries the line, column and byte.
        return refuse("layout " + sourceName + ": malformed JSON: " + e.what());
    }
    // The document takes copies of the strings and numbers, so it does not depend on `json`, which
    // is destroyed at the end of this function.
    auto document = std::make_shared<LayoutDocument>();
    document->sourceName = sourceName;
    Parser parser(sourceName);
    if (!parser.parseDocument(json, *document)) {
        return refuse(parser.error());
    }
    if (error) {
        error->clear();
    }
    // Converts to a pointer to const: holders share one document and cannot change it through this
    // pointer.
    return document;
}

} // namespace layout
} // namespace engine
