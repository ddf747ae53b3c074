#pragma once
// A text object: the value type of dictionaries read from property lists.
#include "engine/base/Ref.h"

#include <string>

namespace engine {

class String : public Ref {
public:
    static String* create(std::string text = {});
    // Not autoreleased: the caller holds the only reference.
    static String* make(std::string text = {});
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const std::string& getString() const { return _text; }
    const char* getCString() const { return _text.c_str(); }
    std::size_t length() const { return _text.size(); }
    int compare(const char* other) const { return _text.compare(other ? other : ""); }
    bool isEqual(const std::string& other) const { return _text == other; }

    // The leading decimal number (with an optional sign), 0 when the text
    // does not start with one: "12abc" is 12, "abc" is 0.
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // "1", "true" and "yes" (any case) are true; anything else is false.
    bool boolValue() const;

    void setString(std::string text) { _text = std::move(text); }

private:
    explicit String(std::string text) : _text(std::move(text)) {}
    std::string _text;
};

class Integer : public Ref {
public:
    static Integer* create(int value);
    int getValue() const { return _value; }

private:
    explicit Integer(int value) : _value(value) {}
    int _value;
};

} // namespace engine
