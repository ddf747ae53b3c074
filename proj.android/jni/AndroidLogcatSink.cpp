#include "AndroidPlatform.h"

#include "engine/base/Log.h"

#include <android/log.h>

#include <string>

namespace android_platform {

void installLogcatSink()
{
    // stderr goes nowhere on a phone; logcat is where the log is read.
    engine::setLogSink([](const std::string& line) {
        int priority = ANDROID_LOG_INFO;
        switch (engine::levelOfLine(line)) {
        case engine::LogLevel::Error: priority = ANDROID_LOG_ERROR; break;
        case engine::LogLevel::Warning: priority = ANDROID_LOG_WARN; break;
        case engine::LogLevel::Info: priority = ANDROID_LOG_INFO; break;
        case engine::LogLevel::Debug: priority = ANDROID_LOG_DEBUG; break;
        }
        __android_log_write(priority, "Ravelhold", engine::messageOfLine(line).c_str());
    });
}

} // namespace android_platform
