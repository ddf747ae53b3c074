/*
 * Holds the typed text as UTF-8 and cuts it only at character boundaries, so neither the length
 * limit nor a delete splits a character. A tap attaches the field to the shared TextInput, which
 * then calls insertText and deleteBackward on it, and changes made that way are reported to the
 * listener. The label that draws the text is set up afresh and visited by hand in each draw.
 */
#include "engine/ui/TextField.h"

#include "engine/render/TextRasterizer.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace ui {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `characters` characters of the text.
std::string firstCharacters(const std::string& utf8, std::size_t characters)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (!isContinuationByte(utf8[i])) {
            // Checked before counting, so the cut falls on the lead byte of the first character
            // too many. For "aéb" and a limit of 2, the bytes are 1 + 2 + 1 and the cut lands at
            // index 3, keeping "aé".
            if (seen == characters) {
                return utf8.substr(0, i);
            }
            ++seen;
        }
    }
    return utf8;
}

} // namespace

TextField::~TextField()
{
    // No listener calls from a half-destroyed field.
    _eventListener = nullptr;
    // TextInput holds a plain pointer, so it must let go of the field before the memory is freed.
    // This does nothing when another receiver is attached.
    TextInput::shared().detach(this);
}

bool TextField::init()
{
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    _renderer = LabelTTF::create("", "", 20);
    return static_cast<bool>(_renderer);
}

std::size_t TextField::characterCount(const std::string& utf8)
{
    std::size_t count = 0;
    for (char c : utf8) {
        count += isContinuationByte(c) ? 0 : 1;
    }
    return count;
}

void TextField::setText(const std::string& text)
{
    _text = _maxLength > 0 ? firstCharacters(text, static_cast<std::size_t>(_maxLength)) : text;
}

void TextField::setMaxLength(int characters)
{
    _maxLength = characters > 0 ? characters : 0;
    setText(_text);
}

bool TextField::hitTest(const Vec2& worldPoint) const
{
    if (_touchSize.width <= 0 || _touchSize.height <= 0) {
        return Widget::hitTest(worldPoint);
    }
    const Size box = getContentSize();
    const Vec2 local = convertToNodeSpace(worldPoint);
    // In node space, so a touch area larger than the box starts below zero: a 200x40 box with a
    // 300x80 touch size gives the origin (-50, -20).
    const Rect area(box.width / 2 - _touchSize.width / 2, box.height / 2 - _touchSize.height / 2, _touchSize.width,
                    _touchSize.height);
    return area.containsPoint(local);
}

void TextField::attachWithIME()
{
    if (!isAttached()) {
        TextInput::shared().attach(this);
        sendFieldEvent(TextFieldEvent::Attach);
    }
}

void TextField::detachWithIME() { TextInput::shared().detach(this); }

bool TextField::isAttached() const { return TextInput::shared().getActiveReceiver() == this; }

void TextField::touchEnded(const Vec2& worldPoint)
{
    // Tested first, so whatever the base call does to the field's position cannot change the
    // answer.
    const bool inside = hitTest(worldPoint);
    RefPtr<TextField> keepAlive(this);
    Widget::touchEnded(worldPoint);
    if (inside) {
        attachWithIME();
    }
}

void TextField::insertText(const std::string& utf8)
{
    // Typed text arrives from the platform as it is; keep the field valid
    // UTF-8 whatever comes in.
    const std::string clean = TextRasterizer::sanitizeUtf8(utf8);
    if (clean.empty()) {
        return;
    }
    // Appending can only lengthen the text, so an equal size means the limit left no room, and no
    // Insert is sent.
    const std::size_t before = _text.size();
    setText(_text + clean);
    if (_text.size() != before) {
        sendFieldEvent(TextFieldEvent::Insert);
    }
}

void TextField::deleteBackward()
{
    if (_text.empty()) {
        return;
    }
    // Steps back over continuation bytes to the lead byte: for "aé" the cut moves from 2 to 1,
    // leaving "a".
    std::size_t cut = _text.size() - 1;
    while (cut > 0 && isContinuationByte(_text[cut])) {
        --cut;
    }
    _text.erase(cut);
    sendFieldEvent(TextFieldEvent::Delete);
}

void TextField::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const bool empty = _text.empty();
    const std::string& shown = empty ? _placeholder : _text;
    if (shown.empty()) {
        return;
    }
    _renderer->setString(shown);
    _renderer->setColor(getDisplayedColor());
    // The placeholder is dimmed so it does not read as typed text.
    _renderer->setOpacity(static_cast<std::uint8_t>(getDisplayedOpacity() / (empty ? 2 : 1)));
    _renderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size box = getContentSize();
    _renderer->setPosition(Vec2(box.width / 2, box.height / 2));
    _renderer->visit(renderer, nodeToWorld);
}

void TextField::didDetachFromInput() { sendFieldEvent(TextFieldEvent::Detach); }

void TextField::sendFieldEvent(TextFieldEvent event)
{
    if (_eventListener) {
        RefPtr<TextField> keepAlive(this);
        // A copy, so a listener that installs another one does not destroy the function while it
        // runs.
        EventListener listener = _eventListener;
        listener(this, event);
    }
}

void TextField::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["text"] = _text;
    out["placeholder"] = _placeholder;
    out["attached"] = isAttached();
}

} // namespace ui
} // namespace engine
