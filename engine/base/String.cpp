/*
 * Creates reference-counted text and integer objects and reads numbers and flags out of text. The
 * create functions leave the first reference to the autorelease pool, so whoever keeps the object
 * must retain it, while make leaves it to the caller.
 */
#include "engine/base/String.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace engine {

String* String::create(std::string text)
{
    String* s = new (std::nothrow) String(std::move(text));
    if (s) {
        s->autorelease();
    }
    return s;
}

String* String::make(std::string text)
{
    return new (std::nothrow) String(std::move(text));
}

String* String::createWithFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // An empty result and a formatting error both leave the text empty.
    if (needed > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<std::size_t>(needed));
    }
    va_end(args);
    return create(std::move(text));
}

int String::intValue() const
{
    // strtol gives atoi's reading without its undefined behaviour on overflow.
    const long v = std::strtol(_text.c_str(), nullptr, 10);
    // Where long is wider than int, larger values are clamped: "3000000000" gives 2147483647.
    if (v > 2147483647L) {
        return 2147483647;
    }
    if (v < -2147483647L - 1) {
        // Written as a subtraction because 2147483648 does not fit in an int.
        return -2147483647 - 1;
    }
    return static_cast<int>(v);
}

float String::floatValue() const
{
    return std::strtof(_text.c_str(), nullptr);
}

double String::doubleValue() const
{
    return std::strtod(_text.c_str(), nullptr);
}

bool String::boolValue() const
{
    std::string lower;
    for (char c : _text) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold.
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // The whole text must match, so "1.0" and " yes" are false.
    return lower == "1" || lower == "true" || lower == "yes";
}

Integer* Integer::create(int value)
{
    Integer* i = new (std::nothrow) Integer(value);
    if (i) {
        i->autorelease();
    }
    return i;
}

} // namespace engine
