#pragma once
// A property list parsed once into a read-only view over its own bytes, for
// readers that look values up and copy only what they keep (the game's
// catalogues): building an engine container per value cost several times
// the XML itself. The checks and the error lines are those of plist::parse,
// which builds its containers from this view.
//
// Every text of the view ends in a terminating zero, so a number can be read
// straight from text().data(). Values are views into the document: they are
// valid while the document lives and is not loaded again.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace engine {
namespace plist {

class Document;

class Value {
public:
    enum class Kind : std::uint8_t { Absent, Text, Dict, Array };
    struct Entry;
    class Iterator;

    Value() = default;

    inline Kind kind() const;
    bool isText() const { return kind() == Kind::Text; }
    bool isDict() const { return kind() == Kind::Dict; }
    bool isArray() const { return kind() == Kind::Array; }
    explicit operator bool() const { return kind() != Kind::Absent; }

    // A scalar's text as written (true/false read "1"/"0"); empty for a
    // dictionary, an array or an absent value.
    inline std::string_view text() const;
    // Entries of a dictionary, items of an array; 0 for anything else.
    inline std::size_t size() const;
    // In a dictionary, the value under `key` (the last one when the key is
    // written twice, as a container keeps it); absent otherwise.
    Value find(std::string_view key) const;

    // The entries of a dictionary in file order, or the items of an array
    // (with empty keys); nothing for a scalar.
    inline Iterator begin() const;
    inline Iterator end() const;

private:
    friend class Document;
    Value(const Document* document, std::uint32_t index) : _document(document), _index(index) {}

    const Document* _document = nullptr;
    std::uint32_t _index = 0;
};

struct Value::Entry {
    std::string_view key;
    Value value;
};

class Value::Iterator {
public:
    inline Entry operator*() const;
    inline Iterator& operator++();
    bool operator!=(const Iterator& other) const { return _index != other._index; }

private:
    friend class Value;
    Iterator(const Document* document, std::uint32_t index, bool keyed)
        : _document(document), _index(index), _keyed(keyed)
    {
    }

    const Document* _document;
    std::uint32_t _index;
    bool _keyed;
};

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Parses `bytes`, which the document keeps and takes apart in place.
    // False, with one log line naming `sourceName` and the problem (and the
    // offset where known), when they are not a well-formed property list;
    // the document is then empty.
    bool load(std::string bytes, const std::string& sourceName);
    // The same, and also false (one log line) when the root is not a <dict>.
    bool loadDictionary(std::string bytes, const std::string& sourceName);

    // Absent until a load succeeds.
    Value root() const;

private:
    friend class Value;
    friend class Value::Iterator;
    class Builder;

    // The flat form: one node per value and per key, each subtree laid out
    // right after its parent, a dictionary's keys each before their value.
    struct Node {
        const char* text;        // key or scalar text (terminated); null otherwise
        std::uint32_t size;      // text length, or entries / items of a container
        std::uint32_t end;       // index one past the last node of the subtree
        Value::Kind kind;
        bool isKey;
    };

    void clear();

    std::string _bytes;
    std::unique_ptr<pugi::xml_document> _xml;
    std::vector<Node> _nodes;
    // Texts written in several pieces (text around CDATA), joined once.
    std::deque<std::string> _joined;
};

// Inline: these run for every key and value a reader looks at.

Value::Kind Value::kind() const
{
    return _document ? _document->_nodes[_index].kind : Kind::Absent;
}

std::string_view Value::text() const
{
    if (!isText()) {
        return std::string_view("", 0);
    }
    const Document::Node& node = _document->_nodes[_index];
    return std::string_view(node.text, node.size);
}

std::size_t Value::size() const
{
    return isDict() || isArray() ? _document->_nodes[_index].size : 0;
}

Value::Iterator Value::begin() const
{
    if (!isDict() && !isArray()) {
        return end();
    }
    return Iterator(_document, _index + 1, isDict());
}

Value::Iterator Value::end() const
{
    if (!_document) {
        return Iterator(nullptr, 0, false);
    }
    return Iterator(_document, _document->_nodes[_index].end, isDict());
}

Value::Entry Value::Iterator::operator*() const
{
    if (!_keyed) {
        return Entry{std::string_view(), Value(_document, _index)};
    }
    const Document::Node& key = _document->_nodes[_index];
    return Entry{std::string_view(key.text, key.size), Value(_document, _index + 1)};
}

Value::Iterator& Value::Iterator::operator++()
{
    _index = _document->_nodes[_keyed ? _index + 1 : _index].end;
    return *this;
}

} // namespace plist
} // namespace engine
