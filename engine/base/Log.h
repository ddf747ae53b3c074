#pragma once
// printf-style logging to standard error, and the engine's assert, which logs
// and carries on instead of aborting.
#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Every log line goes through the sink; the default writes it to stderr.
// Tests install their own to read what was logged. Returns the previous sink.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

// Logs "Assert failed: <message>" then "<file> function:<function> line:<line>".
void assertFailed(const char* message, const char* file, const char* function, int line);

// Trims an absolute source path to the project-relative part
// ("…/Classes/RHGameLayer/SceneLayer.cpp" → "Classes/RHGameLayer/SceneLayer.cpp").
const char* projectRelativePath(const char* file);

} // namespace engine

#define ENGINE_ASSERT(cond, message)                                                   \
    do {                                                                               \
        if (!(cond)) {                                                                 \
            ::engine::assertFailed((message), __FILE__, __func__, __LINE__);           \
        }                                                                              \
    } while (0)
