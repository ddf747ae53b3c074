#pragma once
// printf-style logging with four levels, and the engine's assert, which logs
// and carries on instead of aborting.
#include <functional>
#include <string>

namespace engine {

// Most severe first; a line is logged when its level is at or above the
// threshold (Info by default, so debug lines stay quiet unless asked for).
enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));  // Info
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

void setLogLevel(LogLevel threshold);
LogLevel getLogLevel();
bool isLogged(LogLevel level);

// Every line that passes the threshold goes through the sink, as one text:
// "error: …", "warning: …", "debug: …" or, for Info, the message alone.
// levelOfLine reads the level back (a sink mapping levels to a platform log's
// priorities needs no more than that); messageOfLine drops the prefix.
// Tests install their own sink to read what was logged. Returns the
// previous sink.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);
LogLevel levelOfLine(const std::string& line);
std::string messageOfLine(const std::string& line);

// The default sink: standard error, each line led by the program name
// ("ravelhold: error: …") once one is set.
LogSink stderrLogSink();
void setLogProgramName(const std::string& name);
const std::string& getLogProgramName();

// Logs "Assert failed: <message>" then "<file> function:<function> line:<line>".
void assertFailed(const char* message, const char* file, const char* function, int line);

// The project-relative name of a source file as __FILE__ gives it
// ("Classes/RHGameLayer/SceneLayer.cpp"); never null.
const char* projectRelativePath(const char* file);

} // namespace engine

#define ENGINE_ASSERT(cond, message)                                                   \
    do {                                                                               \
        if (!(cond)) {                                                                 \
            ::engine::assertFailed((message), __FILE__, __func__, __LINE__);           \
        }                                                                              \
    } while (0)
