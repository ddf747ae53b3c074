/*
 * Writes touches, the back key, text, lifecycle events and script commands as lines of a
 * replayable script. start hooks one recorder into the touch and key dispatchers and the lifecycle
 * listener; input then goes through writeLine, which first writes the frames passed since
 * _writtenFrame. Between beginCommand and endCommand device input is dropped, as replaying the
 * command makes it again. stop writes the last gap, unhooks the recorder and destroys it.
 */
#include "automation/SessionRecorder.h"

#include "app/AppDelegate.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"

#include <charconv>
#include <climits>

namespace {

std::unique_ptr<SessionRecorder>& recorderSlot()
{
    static std::unique_ptr<SessionRecorder> slot;
    return slot;
}

// A free function has no recorder of its own, so it looks up the active one at each event.
void onLifecycle(const char* event)
{
    if (SessionRecorder* recorder = SessionRecorder::active()) recorder->recordLifecycle(event);
}

// The shortest text that reads back as the same float, so a replayed touch
// lands on exactly the same point.
std::string exactNumber(float value)
{
    // The shortest form of a float needs far fewer than 32 characters. to_chars adds no
    // terminator, so the length comes from result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

SessionRecorder* SessionRecorder::active()
{
    return recorderSlot().get();
}

bool SessionRecorder::start(const std::string& path)
{
    // Ends a running recording first, so its file is closed before the same path may be truncated
    // below.
    stop();
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder());
    recorder->_out.open(path, std::ios::out | std::ios::trunc);
    if (!recorder->_out) {
        engine::logError("SessionRecorder: cannot write the recording %s", path.c_str());
        return false;
    }
    // Frames before the start are not counted: started at frame 120, a touch at frame 150 is
    // preceded by "frames 30".
    recorder->_startFrame = recorder->_writtenFrame = engine::Director::shared().getTotalFrames();
    recorder->_out << "# Recorded session: replay with the same --seed.\n";
    recorder->_out.flush();
    if (!recorder->_out) {
        engine::logError("SessionRecorder: cannot write the recording %s", path.c_str());
        return false;
    }
    recorder->_path = path;
    engine::Director& director = engine::Director::shared();
    director.getTouchDispatcher().addTargetedDelegate(recorder.get(), INT_MIN, false);
    director.getKeyDispatcher().addDelegate(recorder.get());
    AppDelegate::setLifecycleListener(&onLifecycle);
    // Moving the pointer leaves the object where it is, so the addresses given to the dispatchers
    // stay valid.
    recorderSlot() = std::move(recorder);
    return true;
}

bool SessionRecorder::stop()
{
    SessionRecorder* recorder = active();
    if (!recorder) return true;
    recorder->catchUpFrames();
    recorder->_out.close();
    // The stream's error state is sticky, so this covers every line written.
    const bool written = !recorder->_out.fail();
    if (!written) {
        engine::logError("SessionRecorder: the recording %s could not be written completely", recorder->_path.c_str());
    }
    AppDelegate::setLifecycleListener(nullptr);
    engine::Director& director = engine::Director::shared();
    // Both dispatchers hold the raw pointer, so it must be removed before reset destroys the
    // recorder.
    director.getTouchDispatcher().removeDelegate(recorder);
    director.getKeyDispatcher().removeDelegate(recorder);
    recorderSlot().reset();
    return written;
}

SessionRecorder::~SessionRecorder() = default;

std::uint64_t SessionRecorder::currentFrame() const
{
    return engine::Director::shared().getTotalFrames();
}

void SessionRecorder::catchUpFrames()
{
    const std::uint64_t now = currentFrame();
    if (now > _writtenFrame) {
        _out << "frames " << (now - _writtenFrame) << '\n';
        _writtenFrame = now;
    }
}

void SessionRecorder::writeLine(const std::string& line)
{
    catchUpFrames();
    _out << line << '\n';
    // Flushed at once so a session that crashes still leaves its recording.
    _out.flush();
}

void SessionRecorder::recordCommand(const std::string& line)
{
    // The frames such a line runs show up as a gap before the next line or at stop.
    if (line.rfind("frames", 0) == 0) return;
    writeLine(line);
}

void SessionRecorder::endCommand(const std::string& line)
{
    _insideCommand = false;
    // A command that ran from frame 100 to 105 repeats those 5 frames itself on replay; without
    // this step the next line would add them again as "frames 5".
    if (line.rfind("frames", 0) != 0) _writtenFrame = currentFrame();
}

void SessionRecorder::recordText(const std::string& utf8)
{
    if (_insideCommand || utf8.empty()) return;
    writeLine("text " + utf8);
}

void SessionRecorder::recordLifecycle(const char* event)
{
    if (_insideCommand) return;
    writeLine(event);
}

void SessionRecorder::recordTouch(const char* phase, engine::Touch* touch)
{
    if (_insideCommand || !touch) return;
    const engine::Vec2 at = touch->getLocation();
    writeLine(std::string(phase) + " " + exactNumber(at.x) + " " + exactNumber(at.y) + " " +
              std::to_string(touch->getId()));
}

bool SessionRecorder::onTouchBegan(engine::Touch* touch)
{
    // Returning true claims the finger, so its later moves and its end are reported here too.
    recordTouch("down", touch);
    return true;
}

void SessionRecorder::onTouchMoved(engine::Touch* touch) { recordTouch("move", touch); }
void SessionRecorder::onTouchEnded(engine::Touch* touch) { recordTouch("up", touch); }
void SessionRecorder::onTouchCancelled(engine::Touch* touch) { recordTouch("cancel", touch); }

void SessionRecorder::keyBackClicked()
{
    if (_insideCommand) return;
    writeLine("key back");
}
