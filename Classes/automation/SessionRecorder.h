#pragma once
// Writes what a session receives as a script that plays it again: touches,
// the back key, typed text, background and foreground, and script commands,
// each after a `frames N` line that brings the replay to the frame it came
// in on. Run the file with the same --seed and the session repeats exactly.
//
// Two sources feed it. A script's commands are written as they are given
// (the touches a command makes are part of that command, so they are not
// written again). Input from a device (the desktop window) is caught by a
// touch handler ahead of all others that claims every finger without
// swallowing it, and a back-key handler.
#include "engine/core/KeyDispatcher.h"
#include "engine/core/TouchDelegate.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

class SessionRecorder : public engine::TouchDelegate, public engine::KeypadDelegate {
public:
    // The recorder of this run, or null.
    static SessionRecorder* active();

    // Starts recording into `path` (replaced). False, logged, when the file
    // cannot be written.
    static bool start(const std::string& path);
    // Writes the frames left since the last input and closes the file.
    // False, logged, when any of the recording could not be written.
    static bool stop();

    // A script command as given; "frames N" lines are not written as such,
    // the frame gaps stand for them.
    void recordCommand(const std::string& line);
    // While a script command runs, device input is its own doing. The
    // frames a command runs itself are part of it, so they are not written.
    void beginCommand() { _insideCommand = true; }
    void endCommand(const std::string& line);

    // Device input.
    void recordText(const std::string& utf8);
    void recordLifecycle(const char* event);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void keyBackClicked() override;

    ~SessionRecorder() override;

private:
    SessionRecorder() = default;
    void writeLine(const std::string& line);
    void recordTouch(const char* phase, engine::Touch* touch);
    void catchUpFrames();
    std::uint64_t currentFrame() const;

    std::ofstream _out;
    std::string _path;
    std::uint64_t _startFrame = 0;
    std::uint64_t _writtenFrame = 0;
    bool _insideCommand = false;
};
