/*
 * Builds the log sink that hands each engine line to SDL, reading the level back out of the line's
 * text to choose the SDL priority.
 */
#include "desktop/SdlLogSink.h"

#include <SDL.h>

engine::LogSink sdlLogSink()
{
    // The engine's threshold already chose which lines to keep.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_VERBOSE);
    return [](const std::string& line) {
        SDL_LogPriority priority = SDL_LOG_PRIORITY_INFO;
        switch (engine::levelOfLine(line)) {
        case engine::LogLevel::Error: priority = SDL_LOG_PRIORITY_ERROR; break;
        case engine::LogLevel::Warning: priority = SDL_LOG_PRIORITY_WARN; break;
        case engine::LogLevel::Info: priority = SDL_LOG_PRIORITY_INFO; break;
        case engine::LogLevel::Debug: priority = SDL_LOG_PRIORITY_DEBUG; break;
        }
        const std::string& program = engine::getLogProgramName();
        // The text goes in as an argument, not as the format, so a percent sign in a message
        // prints as it is.
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%s%s%s", program.c_str(), program.empty() ? "" : ": ",
                       engine::messageOfLine(line).c_str());
    };
}
