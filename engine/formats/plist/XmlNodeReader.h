#pragma once
// The four fields of a parsed XML node the property-list walk reads for
// every value (name, value, first child, next sibling), read without a call
// into pugixml per field.
//
// pugixml's accessors are out-of-line calls into its shared library, each
// guarded and building a handle through a further call: over a catalogue
// they cost as much as the parse itself, while the fields are plain pointers
// in the node record. The record's layout is not part of pugixml's interface,
// so it is not assumed: the first reader probes a small parsed document,
// finds where the library keeps each field by comparing raw words against
// what the accessors return, and checks every field on every probe node.
// Where that fails (another build of the library, the compact node mode),
// every read goes through the accessors as before. Both ways give the same
// answers; only the time differs.
#include <pugixml.hpp>

#include <cstddef>
#include <cstring>

namespace engine {
namespace plist {

// A node of a parsed document, or none. As cheap to pass as a pointer.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(const pugi::xml_node& node) : _record(node.internal_object()) {}

    bool isNull() const { return _record == nullptr; }
    // The library's handle, for what the walk asks rarely (type, offset).
    pugi::xml_node handle() const { return pugi::xml_node(_record); }

private:
    friend class XmlNodeReader;
    explicit XmlNode(pugi::xml_node_struct* record) : _record(record) {}

    pugi::xml_node_struct* _record = nullptr;
};

class XmlNodeReader {
public:
    // The reader for this process: probed once (thread-safe), reading the
    // fields directly where the probe found them.
    static const XmlNodeReader& shared();
    // Every read through pugixml's accessors: the reference the direct
    // reads are checked against.
    static const XmlNodeReader& libraryCalls();

    // Whether reads skip the accessors (false where the probe failed).
    bool readsDirectly() const { return _direct; }

    // As pugixml's accessors: "" for a missing name or value.
    const char* name(XmlNode node) const
    {
        return _direct ? textAt(node, _name) : node.handle().name();
    }
    const char* value(XmlNode node) const
    {
        return _direct ? textAt(node, _value) : node.handle().value();
    }
    XmlNode firstChild(XmlNode node) const
    {
        return _direct ? nodeAt(node, _firstChild) : XmlNode(node.handle().first_child());
    }
    XmlNode nextSibling(XmlNode node) const
    {
        return _direct ? nodeAt(node, _nextSibling) : XmlNode(node.handle().next_sibling());
    }

private:
    XmlNodeReader() = default;
    static XmlNodeReader probe();

    template <class T>
    static T wordAt(XmlNode node, std::size_t offset)
    {
        T word;
        std::memcpy(&word, reinterpret_cast<const unsigned char*>(node._record) + offset, sizeof word);
        return word;
    }
    static const char* textAt(XmlNode node, std::size_t offset)
    {
        const char* text = node._record ? wordAt<const char*>(node, offset) : nullptr;
        return text ? text : "";
    }
    static XmlNode nodeAt(XmlNode node, std::size_t offset)
    {
        return XmlNode(node._record ? wordAt<pugi::xml_node_struct*>(node, offset) : nullptr);
    }

    bool _direct = false;
    std::size_t _name = 0;
    std::size_t _value = 0;
    std::size_t _firstChild = 0;
    std::size_t _nextSibling = 0;
};

} // namespace plist
} // namespace engine
