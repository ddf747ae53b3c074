#pragma once
// The engine's text-input hook. A text field that is tapped attaches itself;
// the host then delivers typed text to it: the desktop host from its
// keyboard (and asks the platform to start or stop text input through the
// platform handler), the headless host from the `text STRING` script command.
#include <functional>
#include <string>

namespace engine {
namespace ui {

class TextInputReceiver {
public:
    virtual ~TextInputReceiver() = default;
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    // Input moved elsewhere or was closed.
    virtual void didDetachFromInput() {}
};

class TextInput {
public:
    static TextInput& shared();

    // Called with true when a receiver attaches and false when input closes.
    void setPlatformHandler(std::function<void(bool open)> handler) { _platform = std::move(handler); }

    // Detaches the previous receiver first.
    void attach(TextInputReceiver* receiver);
    // Only when it is the attached one.
    void detach(TextInputReceiver* receiver);
    void close() { detach(_active); }
    TextInputReceiver* getActiveReceiver() const { return _active; }
    bool isOpen() const { return _active != nullptr; }

    // Host entry points; false when no receiver is attached. A line break
    // in the text ends input after the text before it.
    bool insertText(const std::string& utf8);
    bool deleteBackward();

    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

private:
    TextInput() = default;
    TextInputReceiver* _active = nullptr;
    std::function<void(bool)> _platform;
};

} // namespace ui
} // namespace engine
