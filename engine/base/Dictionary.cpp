/*
 * Maps string keys to retained objects while keeping insertion order. Entries live in a vector;
 * small dictionaries are scanned, and larger or reserved ones also get a hash table, _slots, that
 * holds entry positions. setObject retains and then hands over to adoptObject, which replaces the
 * value in place or adds an entry. The table must cover every entry whenever it is not empty,
 * since find then trusts it alone.
 */
#include "engine/base/Dictionary.h"

#include <cstring>
#include <new>

namespace engine {
namespace {

const String* emptyText()
{
    // Never autoreleased: one shared instance lives for the whole run.
    static String* empty = [] {
        String* s = String::create();
        // Gives the static pointer a reference of its own; the lambda runs on the first call only.
        s->retain();
        return s;
    }();
    return empty;
}

// FNV-1a: keys are short ids and field names.
std::size_t hashOf(std::string_view key)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Slots are picked from the low bits, so the high bits are folded into them to spread the keys
    // better.
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

bool sameKey(const std::string& stored, std::string_view key)
{
    // The length is compared first, and memcmp does not stop at zero bytes inside a key.
    return stored.size() == key.size() && std::memcmp(stored.data(), key.data(), key.size()) == 0;
}

} // namespace

Dictionary* Dictionary::create()
{
    Dictionary* d = new (std::nothrow) Dictionary();
    if (d) {
        d->autorelease();
    }
    return d;
}

Dictionary* Dictionary::make()
{
    return new (std::nothrow) Dictionary();
}

Dictionary::~Dictionary()
{
    removeAllObjects();
}

std::size_t Dictionary::find(std::string_view key) const
{
    if (_slots.empty()) {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (sameKey(_entries[i].first, key)) {
                return i;
            }
        }
        return kAbsent;
    }
    const std::size_t mask = _slots.size() - 1;
    // Linear probing, wrapping through the mask: with 16 slots, 15 is followed by 0. The loop has
    // no other bound, so it relies on a free slot to end a search for an absent key.
    for (std::size_t slot = hashOf(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = _slots[slot];
        if (held == 0) {
            return kAbsent;
        }
        if (sameKey(_entries[held - 1].first, key)) {
            return held - 1;
        }
    }
}

void Dictionary::indexEntry(std::size_t position)
{
    const std::size_t mask = _slots.size() - 1;
    std::size_t slot = hashOf(_entries[position].first) & mask;
    while (_slots[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    // Stored as position + 1, because 0 marks a free slot.
    _slots[slot] = static_cast<std::uint32_t>(position + 1);
}

void Dictionary::rebuildIndex()
{
    _slots.clear();
    if (_entries.size() <= kScanLimit) {
        return;
    }
    // The size stays a power of two so that size - 1 works as a mask. An index for 20 entries
    // needs at least 40 slots and gets 64.
    std::size_t size = 16;
    while (size < _entries.size() * 2) {
        size *= 2;
    }
    _slots.assign(size, 0);
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        indexEntry(i);
    }
}

void Dictionary::append(Ref* object, std::string key)
{
    _entries.emplace_back(std::move(key), object);
    if (_entries.size() <= kScanLimit) {
        return;
    }
    // Keep the table at most half full.
    if (_slots.size() < _entries.size() * 2) {
        rebuildIndex();
    } else {
        indexEntry(_entries.size() - 1);
    }
}

void Dictionary::setObject(Ref* object, const std::string& key)
{
    if (object) {
        // Retained before the old value is released: setting the object a key already holds takes
        // its count from 1 to 2 and back to 1, never to 0.
        object->retain();
    }
    adoptObject(object, key);
}

void Dictionary::reserve(std::size_t entries)
{
    _entries.reserve(entries);
    // Sized for all of them at once, so filling never rebuilds the table.
    if (entries > kScanLimit && _slots.size() < entries * 2) {
        std::size_t size = 16;
        while (size < entries * 2) {
            size *= 2;
        }
        _slots.assign(size, 0);
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            indexEntry(i);
        }
    }
}

void Dictionary::adoptObject(Ref* object, std::string key)
{
    // Adopting null removes the key, so setObject with null does too.
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    // Taken only if the table stays at most half full with one more entry: 32 slots admit the 16th
    // entry, while the 17th goes through append, which grows the table.
    if (!_slots.empty() && _slots.size() >= (_entries.size() + 1) * 2) {
        // One probe finds the key or the free slot the new entry takes.
        const std::size_t mask = _slots.size() - 1;
        std::size_t slot = hashOf(key) & mask;
        for (; _slots[slot] != 0; slot = (slot + 1) & mask) {
            Entry& entry = _entries[_slots[slot] - 1];
            if (sameKey(entry.first, key)) {
                Ref* old = entry.second;
                entry.second = object;
                // Released last, when the entry already holds the new object, since a destructor
                // may look into this dictionary.
                old->release();
                return;
            }
        }
        _entries.emplace_back(std::move(key), object);
        _slots[slot] = static_cast<std::uint32_t>(_entries.size());
        return;
    }
    const std::size_t position = find(key);
    if (position != kAbsent) {
        Ref* old = _entries[position].second;
        _entries[position].second = object;
        old->release();
        return;
    }
    append(object, std::move(key));
}

Ref* Dictionary::objectForKey(std::string_view key) const
{
    const std::size_t position = find(key);
    return position == kAbsent ? nullptr : _entries[position].second;
}

const String* Dictionary::valueForKey(std::string_view key) const
{
    // A missing key and a value that is not a String both give the shared empty text, so callers
    // need no null check but cannot tell the cases apart.
    if (const auto* text = dynamic_cast<const String*>(objectForKey(key))) {
        return text;
    }
    return emptyText();
}

Dictionary* Dictionary::dictionaryForKey(std::string_view key) const
{
    return dynamic_cast<Dictionary*>(objectForKey(key));
}

void Dictionary::removeObjectForKey(std::string_view key)
{
    const std::size_t position = find(key);
    if (position == kAbsent) {
        return;
    }
    Ref* old = _entries[position].second;
    _entries.erase(_entries.begin() + static_cast<long>(position));
    // The erase moves every later entry down by one, which makes their stored positions stale.
    // Each removal from an indexed dictionary therefore costs a full rebuild, sized for the
    // entries left and not for an earlier reserve.
    rebuildIndex();
    old->release();
}

void Dictionary::removeAllObjects()
{
    std::vector<Entry> entries;
    // Emptied before the releases, so a destructor that calls back finds an empty dictionary and
    // the loop runs over a private list.
    entries.swap(_entries);
    _slots.clear();
    for (auto& entry : entries) {
        entry.second->release();
    }
}

std::vector<std::string> Dictionary::allKeys() const
{
    // Copies in insertion order; the caller may change the dictionary while walking the result.
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (const auto& entry : _entries) {
        keys.push_back(entry.first);
    }
    return keys;
}

} // namespace engine
