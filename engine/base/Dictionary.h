#pragma once
// A dictionary of engine objects keyed by text, iterated in insertion order
// (a dictionary read from a file keeps the file's order). Replacing a value
// keeps its key's position.
//
// Most dictionaries are small (one catalogue entry's fields), so lookups scan
// the entries until a dictionary grows past a handful of them; only then does
// it keep a hash index (entry positions in an open-addressed table). Lookups
// take the key as a view, so asking with a literal allocates nothing.
#include "engine/base/Ref.h"
#include "engine/base/String.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Dictionary : public Ref {
public:
    using Entry = std::pair<std::string, Ref*>;

    static Dictionary* create();
    // Not autoreleased: the caller holds the only reference.
    static Dictionary* make();
    ~Dictionary() override;

    // Retains the new value and releases the one it replaces.
    void setObject(Ref* object, const std::string& key);
    // Takes over the caller's reference to `object` instead of retaining it:
    // for builders that make a value only to store it.
    void adoptObject(Ref* object, std::string key);
    // Null when the key is absent.
    Ref* objectForKey(std::string_view key) const;
    // The value as text: the empty text when the key is absent or does not
    // hold text, so a missing key reads as 0 or "".
    const String* valueForKey(std::string_view key) const;
    // The value as a dictionary, or null.
    Dictionary* dictionaryForKey(std::string_view key) const;
    bool hasKey(std::string_view key) const { return find(key) != kAbsent; }

    void removeObjectForKey(std::string_view key);
    void removeAllObjects();

    std::vector<std::string> allKeys() const;
    std::size_t count() const { return _entries.size(); }
    void reserve(std::size_t entries);

    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
    // Up to this many entries a scan beats hashing.
    static constexpr std::size_t kScanLimit = 8;

    Dictionary() = default;
    std::size_t find(std::string_view key) const;
    void append(Ref* object, std::string key);
    void indexEntry(std::size_t position);
    void rebuildIndex();

    std::vector<Entry> _entries;
    // Entry position + 1 per slot, 0 for an empty slot; a power of two in
    // size, empty while the dictionary is small.
    std::vector<std::uint32_t> _slots;
};

} // namespace engine
