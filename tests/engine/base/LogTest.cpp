/*
 * Checks the log's severity threshold, the reading of level and message back from a finished line,
 * and the exact text written to stderr. The sink and the level are process-wide settings, so the
 * first two tests change them through a guard object that restores both on scope exit. The stderr
 * test redirects the file descriptor itself and compares the bytes that arrive.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// Catches what is logged while it lives; puts back the sink and the level.
struct Captured {
    std::vector<std::string> lines;
    LogSink previous;
    // Read by the member initialiser, before the constructor body installs the new sink.
    LogLevel previousLevel = getLogLevel();
    Captured()
    {
        // The sink holds this object's address, so the object must stay in place until the
        // destructor has put the old sink back.
        previous = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~Captured()
    {
        setLogSink(previous);
        setLogLevel(previousLevel);
    }
};

void logOneOfEach()
{
    logError("e%d", 1);
    logWarning("w%d", 2);
    log("i%d", 3);
    logDebug("d%d", 4);
}

} // namespace

TEST(Log, TheThresholdKeepsTheMoreSevereLines)
{
    const struct {
        LogLevel threshold;
        std::vector<std::string> lines;
    } cases[] = {
        {LogLevel::Error, {"error: e1"}},
        {LogLevel::Warning, {"error: e1", "warning: w2"}},
        {LogLevel::Info, {"error: e1", "warning: w2", "i3"}},
        {LogLevel::Debug, {"error: e1", "warning: w2", "i3", "debug: d4"}},
    };
    for (const auto& c : cases) {
        Captured captured;
        setLogLevel(c.threshold);
        logOneOfEach();
        EXPECT_EQ(captured.lines, c.lines) << static_cast<int>(c.threshold);
    }
}

TEST(Log, TheLevelAndMessageReadBackFromALine)
{
    Captured captured;
    setLogLevel(LogLevel::Debug);
    logOneOfEach();
    ASSERT_EQ(captured.lines.size(), 4u);
    const LogLevel levels[] = {LogLevel::Error, LogLevel::Warning, LogLevel::Info, LogLevel::Debug};
    const char* messages[] = {"e1", "w2", "i3", "d4"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(levelOfLine(captured.lines[i]), levels[i]);
        EXPECT_EQ(messageOfLine(captured.lines[i]), messages[i]);
    }
}

TEST(Log, TheStderrSinkLeadsWithTheProgramName)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // Empties anything already buffered into the real stderr before the descriptor is switched.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(file), STDERR_FILENO);
    const std::string previousName = getLogProgramName();
    setLogProgramName("prog");
    stderrLogSink()("error: broken");
    stderrLogSink()("plain");
    // With an empty name the separator goes too: the line is "unnamed", not ": unnamed".
    setLogProgramName("");
    stderrLogSink()("unnamed");
    setLogProgramName(previousName);
    // Must come before the descriptor is restored, or buffered lines would miss the temporary
    // file.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);

    // The duplicated descriptor shares its file offset, which stands after the written lines.
    std::rewind(file);
    std::string text;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) {
        text.append(buffer, n);
    }
    std::fclose(file);
    EXPECT_EQ(text, "prog: error: broken\nprog: plain\nunnamed\n");
}
