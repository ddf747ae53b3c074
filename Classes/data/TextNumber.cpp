#include "data/TextNumber.h"

#include <climits>
#include <cstdlib>

int leadingInt(const std::string& text)
{
    return leadingInt(text.c_str());
}

int leadingInt(const char* text)
{
    // Nearly every catalogue value is a few plain digits: read them here and
    // leave signs, spaces and long numbers to strtol.
    int fast = 0;
    int digits = 0;
    while (digits < 9 && text[digits] >= '0' && text[digits] <= '9') {
        fast = fast * 10 + (text[digits] - '0');
        ++digits;
    }
    if (digits > 0 && !(text[digits] >= '0' && text[digits] <= '9')) {
        return fast;
    }
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

bool isLeadingIntText(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}
