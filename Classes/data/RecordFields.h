#pragma once
// A record's catalogue fields filled from one catalogue entry in a single
// walk over the entry: each key written in the entry is matched against the
// record's table of fields and read by the field's type, and every field
// whose key the entry lacks then reads as 0 or the empty text. A key written
// twice ends with its last value, as a dictionary of the entry would keep it.
//
// Entries come from the read-only view of a catalogue (plist::Value) or
// from a held save file (a Dictionary); both give texts that end in a
// terminating zero, so numbers are read where the text lies.
#include "data/TextNumber.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/formats/PlistDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

template <class Record>
struct FieldRule {
    std::string_view key;
    // `text` is followed by a terminating zero.
    void (*fill)(Record& record, std::string_view text);
};

namespace recordfields {

template <class Setter>
struct SetterOf;

template <class Record, class Arg>
struct SetterOf<void (Record::*)(Arg)> {
    using Owner = Record;
    using Value = std::decay_t<Arg>;
};

} // namespace recordfields

// The fill of a field set through `Set`: ints take the leading decimal
// number, floats the decimal value, texts the text.
template <auto Set>
void fillField(typename recordfields::SetterOf<decltype(Set)>::Owner& record, std::string_view text)
{
    using Value = typename recordfields::SetterOf<decltype(Set)>::Value;
    if constexpr (std::is_same_v<Value, int>) {
        (record.*Set)(leadingInt(text.data()));
    } else if constexpr (std::is_same_v<Value, float>) {
        (record.*Set)(std::strtof(text.data(), nullptr));
    } else {
        static_assert(std::is_same_v<Value, std::string>, "a field is an int, a float or a text");
        (record.*Set)(std::string(text));
    }
}

// The rule of the field under `key` set through `Set`.
template <auto Set>
constexpr FieldRule<typename recordfields::SetterOf<decltype(Set)>::Owner> field(std::string_view key)
{
    return {key, &fillField<Set>};
}

namespace recordfields {

// The key/text pairs of an entry, in its order; values that are not texts
// read as the empty text.
template <class Visit>
void forEachText(const engine::plist::Value& entry, Visit&& visit)
{
    for (const engine::plist::Value::Entry& pair : entry) {
        visit(pair.key, pair.value.text());
    }
}

template <class Visit>
void forEachText(const engine::Dictionary& entry, Visit&& visit)
{
    for (const auto& [key, value] : entry) {
        const auto* text = dynamic_cast<const engine::String*>(value);
        visit(std::string_view(key), text ? std::string_view(text->getString()) : std::string_view(""));
    }
}

} // namespace recordfields

namespace recordfields {

// Keys are short: comparing them in place beats a call to memcmp for each.
inline bool sameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace recordfields

template <class Record, std::size_t N, class Entry>
void fillFields(Record& record, const FieldRule<Record> (&rules)[N], const Entry& entry)
{
    static_assert(N <= 64, "the fields seen are kept in 64 bits");
    std::uint64_t seen = 0;
    // Entries are usually written in the order of the table, so the search
    // starts after the last field found and mostly ends at once.
    std::size_t next = 0;
    recordfields::forEachText(entry, [&](std::string_view key, std::string_view text) {
        for (std::size_t tried = 0, i = next; tried < N; ++tried, i = i + 1 == N ? 0 : i + 1) {
            if (recordfields::sameKey(rules[i].key, key)) {
                rules[i].fill(record, text);
                seen |= std::uint64_t{1} << i;
                next = i + 1 == N ? 0 : i + 1;
                return;
            }
        }
    });
    for (std::size_t i = 0; i < N; ++i) {
        if (!(seen & (std::uint64_t{1} << i))) {
            rules[i].fill(record, std::string_view(""));
        }
    }
}
