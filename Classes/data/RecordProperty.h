#pragma once
// Accessor pairs shared by the data records. Each macro declares the field
// with its start value and the getter/setter pair named after it; the
// virtual forms keep the pairs overridable in declaration order.
#include "data/FixedText.h"

#include <string>

#define RAVEL_PROPERTY(Type, member, Name, initial)            \
protected:                                                     \
    Type member = initial;                                     \
                                                               \
public:                                                        \
    virtual Type get##Name() const { return member; }          \
    virtual void set##Name(Type value) { member = value; }

#define RAVEL_PLAIN_PROPERTY(Type, member, Name, initial)      \
protected:                                                     \
    Type member = initial;                                     \
                                                               \
public:                                                        \
    Type get##Name() const { return member; }                  \
    void set##Name(Type value) { member = value; }

#define RAVEL_TEXT_PROPERTY(member, Name)                                  \
protected:                                                                 \
    std::string member;                                                    \
                                                                           \
public:                                                                    \
    virtual const std::string& get##Name() const { return member; }        \
    virtual void set##Name(const std::string& value) { member = value; }

// A text of fixed capacity: `capacity` bytes including the terminator, so
// at most capacity - 1 bytes are kept (see fitToCapacity).
#define RAVEL_FIXED_TEXT_PROPERTY(member, Name, capacity)                          \
protected:                                                                         \
    std::string member;                                                            \
                                                                                   \
public:                                                                            \
    const std::string& get##Name() const { return member; }                        \
    void set##Name(const std::string& value) { member = fitToCapacity(value, capacity, #Name); }
