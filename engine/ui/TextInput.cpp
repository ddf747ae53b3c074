/*
 * Passes the host's typing to the one attached receiver and tells the platform when input opens or
 * closes.
 */
#include "engine/ui/TextInput.h"

namespace engine {
namespace ui {

TextInput& TextInput::shared()
{
    static TextInput instance;
    return instance;
}

void TextInput::attach(TextInputReceiver* receiver)
{
    if (receiver == _active) {
        return;
    }
    if (TextInputReceiver* previous = _active) {
        // Cleared first, so the receiver already reads as detached inside its callback.
        _active = nullptr;
        previous->didDetachFromInput();
    }
    _active = receiver;
    // A switch between receivers sends true again, with no false in between.
    if (_active && _platform) {
        _platform(true);
    }
}

void TextInput::detach(TextInputReceiver* receiver)
{
    if (!receiver || receiver != _active) {
        return;
    }
    _active = nullptr;
    receiver->didDetachFromInput();
    if (_platform) {
        _platform(false);
    }
}

bool TextInput::insertText(const std::string& utf8)
{
    if (!_active) {
        return false;
    }
    const std::size_t lineBreak = utf8.find_first_of("\r\n");
    // Without a break the length is npos and the whole string passes; "ab\ncd" delivers "ab" and
    // drops the rest.
    const std::string text = utf8.substr(0, lineBreak);
    if (!text.empty()) {
        _active->insertText(text);
    }
    if (lineBreak != std::string::npos) {
        close();
    }
    return true;
}

bool TextInput::deleteBackward()
{
    if (!_active) {
        return false;
    }
    _active->deleteBackward();
    return true;
}

} // namespace ui
} // namespace engine
