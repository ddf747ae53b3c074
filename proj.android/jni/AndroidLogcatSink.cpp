#include "AndroidPlatform.h"

#include "engine/base/Log.h"

#include <android/log.h>

#include <string>

namespace android_platform {

void installLogcatSink()
{
    // stderr goes nowhere on a phone; logcat is where the log is read.
    engine::setLogSink([](const std::string& line) {
        static const std::string kErrorPrefix = "error: ";
        const bool isError = line.compare(0, kErrorPrefix.size(), kErrorPrefix) == 0;
        __android_log_write(isError ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO, "Ravelhold", line.c_str());
    });
}

} // namespace android_platform
