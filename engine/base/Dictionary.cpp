#include "engine/base/Dictionary.h"

#include <new>

namespace engine {
namespace {

const String* emptyText()
{
    // Never autoreleased: one shared instance lives for the whole run.
    static String* empty = [] {
        String* s = String::create();
        s->retain();
        return s;
    }();
    return empty;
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

Dictionary::~Dictionary()
{
    removeAllObjects();
}

void Dictionary::setObject(Ref* object, const std::string& key)
{
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    object->retain();
    auto it = _index.find(key);
    if (it != _index.end()) {
        Ref* old = _entries[it->second].second;
        _entries[it->second].second = object;
        old->release();
        return;
    }
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, object);
}

Ref* Dictionary::objectForKey(const std::string& key) const
{
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : _entries[it->second].second;
}

const String* Dictionary::valueForKey(const std::string& key) const
{
    if (const auto* text = dynamic_cast<const String*>(objectForKey(key))) {
        return text;
    }
    return emptyText();
}

Dictionary* Dictionary::dictionaryForKey(const std::string& key) const
{
    return dynamic_cast<Dictionary*>(objectForKey(key));
}

void Dictionary::removeObjectForKey(const std::string& key)
{
    auto it = _index.find(key);
    if (it == _index.end()) {
        return;
    }
    const std::size_t position = it->second;
    Ref* old = _entries[position].second;
    _entries.erase(_entries.begin() + static_cast<long>(position));
    _index.erase(it);
    for (auto& entry : _index) {
        if (entry.second > position) {
            --entry.second;
        }
    }
    old->release();
}

void Dictionary::removeAllObjects()
{
    std::vector<Entry> entries;
    entries.swap(_entries);
    _index.clear();
    for (auto& entry : entries) {
        entry.second->release();
    }
}

std::vector<std::string> Dictionary::allKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (const auto& entry : _entries) {
        keys.push_back(entry.first);
    }
    return keys;
}

} // namespace engine
