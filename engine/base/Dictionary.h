#pragma once
// A dictionary of engine objects keyed by text, iterated in insertion order
// (a dictionary read from a file keeps the file's order). Replacing a value
// keeps its key's position.
#include "engine/base/Ref.h"
#include "engine/base/String.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Dictionary : public Ref {
public:
    using Entry = std::pair<std::string, Ref*>;

    static Dictionary* create();
    ~Dictionary() override;

    // Retains the new value and releases the one it replaces.
    void setObject(Ref* object, const std::string& key);
    // Null when the key is absent.
    Ref* objectForKey(const std::string& key) const;
    // The value as text: the empty text when the key is absent or does not
    // hold text, so a missing key reads as 0 or "".
    const String* valueForKey(const std::string& key) const;
    // The value as a dictionary, or null.
    Dictionary* dictionaryForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const { return _index.count(key) != 0; }

    void removeObjectForKey(const std::string& key);
    void removeAllObjects();

    std::vector<std::string> allKeys() const;
    std::size_t count() const { return _entries.size(); }

    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    Dictionary() = default;
    std::vector<Entry> _entries;
    std::unordered_map<std::string, std::size_t> _index;
};

} // namespace engine
