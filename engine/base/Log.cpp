#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

LogSink& sink()
{
    static LogSink s = [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    };
    return s;
}

std::string vformat(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        return format;
    }
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(needed));
}

void emit(const std::string& line)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sink()) {
        sink()(line);
    }
}

} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    emit(line);
}

void logError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = "error: " + vformat(format, args);
    va_end(args);
    emit(line);
}

LogSink setLogSink(LogSink newSink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink old = std::move(sink());
    sink() = std::move(newSink);
    return old;
}

const char* projectRelativePath(const char* file)
{
    if (!file) {
        return "";
    }
#ifdef RAVEL_PROJECT_ROOT
    const std::size_t rootLength = std::strlen(RAVEL_PROJECT_ROOT);
    if (std::strncmp(file, RAVEL_PROJECT_ROOT, rootLength) == 0 && file[rootLength] == '/') {
        return file + rootLength + 1;
    }
#endif
    return file;
}

void assertFailed(const char* message, const char* file, const char* function, int line)
{
    log("Assert failed: %s", message ? message : "");
    logError("%s function:%s line:%d", projectRelativePath(file), function, line);
}

} // namespace engine
