/*
 * Formats printf-style messages, prefixes them by level and passes each finished line to one
 * replaceable sink. The public log functions all go through emit, which checks the threshold,
 * builds the text and then calls the sink under a mutex. That mutex also guards replacing the sink
 * and setting the program name, while the threshold is atomic and is read without it.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LevelPrefix {
    LogLevel level;
    const char* prefix;
};
// Info has no prefix: it is what plain log lines always looked like.
constexpr LevelPrefix kPrefixes[] = {
    {LogLevel::Error, "error: "},
    {LogLevel::Warning, "warning: "},
    {LogLevel::Debug, "debug: "},
};

std::atomic<int> g_threshold{static_cast<int>(LogLevel::Info)};

std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

std::string& programName()
{
    static std::string name;
    return name;
}

LogSink& sink()
{
    static LogSink s = stderrLogSink();
    return s;
}

// Formats in two passes: the first only measures, the second writes. If measuring fails, the raw
// format string is returned so the message is not lost.
std::string vformat(const char* format, va_list args)
{
    va_list copy;
    // The first vsnprintf uses up the list it is given, so it gets a copy and args stays fresh for
    // the second.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        return format;
    }
    // One extra byte for the terminating zero, which the returned string leaves out.
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(needed));
}

const char* prefixOf(LogLevel level)
{
    for (const LevelPrefix& entry : kPrefixes) {
        if (entry.level == level) {
            return entry.prefix;
        }
    }
    return "";
}

void emit(LogLevel level, const char* format, va_list args)
{
    // Tested first, so a dropped line costs no formatting.
    if (!isLogged(level)) {
        return;
    }
    const std::string line = prefixOf(level) + vformat(format, args);
    // The mutex is not recursive and stays held during the sink call, so a sink must not log a
    // line that passes the threshold or call setLogSink.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sink()) {
        sink()(line);
    }
}

} // namespace

// A macro because va_start has to run inside the variadic function itself. It expects the last
// named parameter to be called format.
#define RAVEL_LOG_AT(level)                 \
    va_list args;                           \
    va_start(args, format);                 \
    emit((level), format, args);            \
    va_end(args)

void logError(const char* format, ...) { RAVEL_LOG_AT(LogLevel::Error); }
void logWarning(const char* format, ...) { RAVEL_LOG_AT(LogLevel::Warning); }
void log(const char* format, ...) { RAVEL_LOG_AT(LogLevel::Info); }
void logDebug(const char* format, ...) { RAVEL_LOG_AT(LogLevel::Debug); }

#undef RAVEL_LOG_AT

void setLogLevel(LogLevel threshold)
{
    g_threshold.store(static_cast<int>(threshold));
}

LogLevel getLogLevel()
{
    return static_cast<LogLevel>(g_threshold.load());
}

bool isLogged(LogLevel level)
{
    return static_cast<int>(level) <= g_threshold.load();
}

// An empty sink is accepted; emit then discards lines.
LogSink setLogSink(LogSink newSink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink old = std::move(sink());
    sink() = std::move(newSink);
    return old;
}

LogLevel levelOfLine(const std::string& line)
{
    for (const LevelPrefix& entry : kPrefixes) {
        if (line.compare(0, std::strlen(entry.prefix), entry.prefix) == 0) {
            return entry.level;
        }
    }
    return LogLevel::Info;
}

std::string messageOfLine(const std::string& line)
{
    // "warning: low" loses 9 characters and becomes "low"; an Info line has an empty prefix and
    // stays whole.
    return line.substr(std::strlen(prefixOf(levelOfLine(line))));
}

LogSink stderrLogSink()
{
    return [](const std::string& line) {
        std::string out;
        // emit already holds the mutex when it calls this sink, so locking again here would
        // deadlock.
        if (!programName().empty()) {
            out = programName() + ": ";
        }
        out += line;
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), stderr);
    };
}

void setLogProgramName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    programName() = name;
}

const std::string& getLogProgramName()
{
    return programName();
}

const char* projectRelativePath(const char* file)
{
    // The build maps the project root away from __FILE__
    // (-fmacro-prefix-map), so the names come relative already.
    return file ? file : "";
}

void assertFailed(const char* message, const char* file, const char* function, int line)
{
    // The two lines differ in level: with the threshold at Warning or Error, only the location
    // line appears.
    log("Assert failed: %s", message ? message : "");
    logError("%s function:%s line:%d", projectRelativePath(file), function, line);
}

} // namespace engine
