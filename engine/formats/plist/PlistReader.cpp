// Property-list documents into engine containers. pugixml does the XML; this
// walks its tree, keeps every scalar as the text written in the file, and
// refuses anything that is not a property list with one log line.
//
// Values are built owned (not autoreleased) and handed to their container,
// which takes over that reference: a catalogue holds thousands of values,
// and a trip through the autorelease pool for each one cost more than the
// XML itself. Only the root goes to the pool.
#include "engine/formats/Plist.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

#include <cstring>
#include <memory>
#include <utility>

namespace engine {
namespace plist {
namespace {

enum class Kind { Scalar, Dict, Array, Boolean, Unknown };

// Whether an element's name is `word`: a comparison of a known length the
// compiler writes out inline, terminator included, instead of a strcmp call
// for every element of a catalogue. Names shorter than the word stop at
// their terminator, which the word does not have there.
template <std::size_t N>
bool nameIs(const char* name, const char (&word)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name[i] != word[i]) {
            return false;
        }
    }
    return true;
}

// One look at the first letter, then one comparison: element names are
// tested for every value of a catalogue.
Kind kindOf(const char* name)
{
    const auto is = [name](const auto& word) { return nameIs(name, word); };
    switch (name[0]) {
    case 's': return is("string") ? Kind::Scalar : Kind::Unknown;
    case 'i': return is("integer") ? Kind::Scalar : Kind::Unknown;
    case 'r': return is("real") ? Kind::Scalar : Kind::Unknown;
    case 'd': return is("dict") ? Kind::Dict : (is("date") || is("data")) ? Kind::Scalar : Kind::Unknown;
    case 'a': return is("array") ? Kind::Array : Kind::Unknown;
    case 't': return is("true") ? Kind::Boolean : Kind::Unknown;
    case 'f': return is("false") ? Kind::Boolean : Kind::Unknown;
    default: return Kind::Unknown;
    }
}

struct Releaser {
    void operator()(Ref* object) const { object->release(); }
};
// One reference, given back if the value is abandoned half-built.
using Owned = std::unique_ptr<Ref, Releaser>;

class Reader {
public:
    explicit Reader(const std::string& sourceName) : _source(sourceName) {}

    Ref* readDocument(const pugi::xml_document& doc)
    {
        pugi::xml_node root = doc.document_element();
        if (!root) {
            return fail(doc, "the document has no root element");
        }
        pugi::xml_node value = root;
        if (std::strcmp(root.name(), "plist") == 0) {
            value = pugi::xml_node();
            for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
                if (child.type() == pugi::node_element) {
                    if (value) {
                        return fail(child, "<plist> holds more than one value");
                    }
                    value = child;
                } else if (!isBlank(child)) {
                    return fail(child, "text outside any value in <plist>");
                }
            }
            if (!value) {
                return fail(root, "<plist> holds no value");
            }
        }
        Ref* result = readValue(value, 1).release();
        return result ? result->autorelease() : nullptr;
    }

    bool failed() const { return _failed; }

private:
    Owned readValue(const pugi::xml_node& node, int depth)
    {
        if (depth > kMaxDepth) {
            return refuse(node, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        const char* name = node.name();
        switch (kindOf(name)) {
        case Kind::Scalar: {
            std::string value;
            if (!scalarText(node, value)) {
                return nullptr;
            }
            return Owned(String::make(std::move(value)));
        }
        case Kind::Dict:
            return readDict(node, depth);
        case Kind::Array:
            return readArray(node, depth);
        case Kind::Boolean:
            if (node.first_child()) {
                return refuse(node, std::string("<") + name + "/> must be empty");
            }
            return Owned(String::make(name[0] == 't' ? "1" : "0"));
        case Kind::Unknown:
            break;
        }
        return refuse(node, std::string("unknown element <") + name + ">");
    }

    Owned readDict(const pugi::xml_node& node, int depth)
    {
        Dictionary* dict = Dictionary::make();
        Owned owned(dict);
        // Sized once: a catalogue's top level holds hundreds of entries.
        std::size_t elements = 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            elements += child.type() == pugi::node_element ? 1 : 0;
        }
        dict->reserve(elements / 2);
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                if (!isBlank(child)) {
                    return refuse(child, "text between the entries of a <dict>");
                }
                continue;
            }
            if (!haveKey) {
                if (!nameIs(child.name(), "key")) {
                    return refuse(child, std::string("<") + child.name() + "> in a <dict> where a <key> should be");
                }
                if (!scalarText(child, key)) {
                    return nullptr;
                }
                haveKey = true;
                continue;
            }
            if (nameIs(child.name(), "key")) {
                return refuse(child, "key '" + key + "' has no value");
            }
            Owned value = readValue(child, depth + 1);
            if (!value) {
                return nullptr;
            }
            dict->adoptObject(value.release(), std::move(key));
            haveKey = false;
        }
        if (haveKey) {
            return refuse(node, "key '" + key + "' has no value");
        }
        return owned;
    }

    Owned readArray(const pugi::xml_node& node, int depth)
    {
        Array* array = Array::make();
        Owned owned(array);
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                if (!isBlank(child)) {
                    return refuse(child, "text between the items of an <array>");
                }
                continue;
            }
            Owned value = readValue(child, depth + 1);
            if (!value) {
                return nullptr;
            }
            array->adoptObject(value.release());
        }
        return owned;
    }

    // The element's text exactly as written (entities decoded, CDATA kept).
    bool scalarText(const pugi::xml_node& node, std::string& out)
    {
        const pugi::xml_node only = node.first_child();
        if (only && !only.next_sibling() && only.type() == pugi::node_pcdata) {
            out.assign(only.value());  // the usual case: one run of text
            return true;
        }
        out.clear();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                out += child.value();
            } else if (child.type() == pugi::node_element) {
                fail(child, std::string("<") + node.name() + "> may not hold <" + child.name() + ">");
                return false;
            }
        }
        return true;
    }

    static bool isBlank(const pugi::xml_node& node)
    {
        if (node.type() != pugi::node_pcdata && node.type() != pugi::node_cdata) {
            return true;  // comments, processing instructions
        }
        for (const char* p = node.value(); *p; ++p) {
            if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') {
                return false;
            }
        }
        return true;
    }

    Owned refuse(const pugi::xml_node& node, const std::string& problem)
    {
        fail(node, problem);
        return nullptr;
    }

    std::nullptr_t fail(const pugi::xml_node& node, const std::string& problem)
    {
        if (!_failed) {
            _failed = true;
            const std::ptrdiff_t offset = node.offset_debug();
            if (offset >= 0) {
                logError("plist '%s': %s (offset %td)", _source.c_str(), problem.c_str(), offset);
            } else {
                logError("plist '%s': %s", _source.c_str(), problem.c_str());
            }
        }
        return nullptr;
    }

    std::string _source;
    bool _failed = false;
};

} // namespace

namespace {

// `inPlace`, when given, is `bytes` itself, which pugixml may then decode
// where it lies instead of copying it first.
Ref* parseBytes(const std::string& bytes, std::string* inPlace, const std::string& sourceName)
{
    if (bytes.size() > kMaxDocumentBytes) {
        logError("plist '%s': %zu bytes is more than the limit of %zu", sourceName.c_str(), bytes.size(),
                 kMaxDocumentBytes);
        return nullptr;
    }
    // The other format of property lists, which XML tools would only call
    // malformed: say what it is and what to do.
    static const char kBinaryMagic[] = "bplist";
    if (bytes.compare(0, sizeof kBinaryMagic - 1, kBinaryMagic) == 0) {
        logError("plist '%s': a binary property list; only XML property lists are read (save it as XML)",
                 sourceName.c_str());
        return nullptr;
    }
    pugi::xml_document doc;
    // Whitespace-only text is kept when it is an element's only content, so
    // <string> </string> stays " ".
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result = inPlace ? doc.load_buffer_inplace(inPlace->data(), inPlace->size(), options)
                                                  : doc.load_buffer(bytes.data(), bytes.size(), options);
    if (!result) {
        logError("plist '%s': malformed XML: %s (offset %td)", sourceName.c_str(), result.description(),
                 result.offset);
        return nullptr;
    }
    Reader reader(sourceName);
    return reader.readDocument(doc);
}

Dictionary* asDictionary(Ref* root, const std::string& sourceName)
{
    if (!root) {
        return nullptr;
    }
    auto* dict = dynamic_cast<Dictionary*>(root);
    if (!dict) {
        logError("plist '%s': the root value is not a <dict>", sourceName.c_str());
    }
    return dict;
}

} // namespace

Ref* parse(const std::string& bytes, const std::string& sourceName)
{
    return parseBytes(bytes, nullptr, sourceName);
}

Ref* parse(std::string&& bytes, const std::string& sourceName)
{
    std::string owned = std::move(bytes);
    return parseBytes(owned, &owned, sourceName);
}

Dictionary* parseDictionary(const std::string& bytes, const std::string& sourceName)
{
    return asDictionary(parse(bytes, sourceName), sourceName);
}

Dictionary* parseDictionary(std::string&& bytes, const std::string& sourceName)
{
    return asDictionary(parse(std::move(bytes), sourceName), sourceName);
}

} // namespace plist
} // namespace engine
