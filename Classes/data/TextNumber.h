#pragma once
#include <string>

// The leading decimal number of a text (optional sign), 0 when there is
// none, clamped to int: how every catalogue and save value is read.
int leadingInt(const std::string& text);
// The same over a zero-terminated text.
int leadingInt(const char* text);

// Whether the text starts with a decimal number (optional sign, at least
// one digit), i.e. leadingInt reads a value from it rather than a default.
bool isLeadingIntText(const std::string& text);
