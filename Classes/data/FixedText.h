#pragma once
#include <cstddef>
#include <string>

// The longest prefix of `text` that fits a buffer of `capacity` bytes with
// its terminator, never cutting a UTF-8 character in half. A cut is logged
// with the field's name, since it means the content broke its limit.
std::string fitToCapacity(const std::string& text, std::size_t capacity, const char* fieldName);
