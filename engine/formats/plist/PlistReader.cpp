// Property-list documents into engine containers. pugixml does the XML; this
// walks its tree, keeps every scalar as the text written in the file, and
// refuses anything that is not a property list with one log line.
#include "engine/formats/Plist.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

#include <cstring>

namespace engine {
namespace plist {
namespace {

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
        return readValue(value, 1);
    }

    bool failed() const { return _failed; }

private:
    Ref* readValue(const pugi::xml_node& node, int depth)
    {
        if (depth > kMaxDepth) {
            return fail(node, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) {
            return readDict(node, depth);
        }
        if (std::strcmp(name, "array") == 0) {
            return readArray(node, depth);
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            if (node.first_child()) {
                return fail(node, std::string("<") + name + "/> must be empty");
            }
            return String::create(name[0] == 't' ? "1" : "0");
        }
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 ||
            std::strcmp(name, "real") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
            std::string text;
            if (!scalarText(node, text)) {
                return nullptr;
            }
            return String::create(std::move(text));
        }
        return fail(node, std::string("unknown element <") + name + ">");
    }

    Ref* readDict(const pugi::xml_node& node, int depth)
    {
        Dictionary* dict = Dictionary::create();
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                if (!isBlank(child)) {
                    return fail(child, "text between the entries of a <dict>");
                }
                continue;
            }
            if (!haveKey) {
                if (std::strcmp(child.name(), "key") != 0) {
                    return fail(child, std::string("<") + child.name() + "> in a <dict> where a <key> should be");
                }
                if (!scalarText(child, key)) {
                    return nullptr;
                }
                haveKey = true;
                continue;
            }
            if (std::strcmp(child.name(), "key") == 0) {
                return fail(child, "key '" + key + "' has no value");
            }
            Ref* value = readValue(child, depth + 1);
            if (!value) {
                return nullptr;
            }
            dict->setObject(value, key);
            haveKey = false;
        }
        if (haveKey) {
            return fail(node, "key '" + key + "' has no value");
        }
        return dict;
    }

    Ref* readArray(const pugi::xml_node& node, int depth)
    {
        Array* array = Array::create();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                if (!isBlank(child)) {
                    return fail(child, "text between the items of an <array>");
                }
                continue;
            }
            Ref* value = readValue(child, depth + 1);
            if (!value) {
                return nullptr;
            }
            array->addObject(value);
        }
        return array;
    }

    // The element's text exactly as written (entities decoded, CDATA kept).
    bool scalarText(const pugi::xml_node& node, std::string& out)
    {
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

Ref* parse(const std::string& bytes, const std::string& sourceName)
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
    const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size(), options);
    if (!result) {
        logError("plist '%s': malformed XML: %s (offset %td)", sourceName.c_str(), result.description(),
                 result.offset);
        return nullptr;
    }
    Reader reader(sourceName);
    return reader.readDocument(doc);
}

Dictionary* parseDictionary(const std::string& bytes, const std::string& sourceName)
{
    Ref* root = parse(bytes, sourceName);
    if (!root) {
        return nullptr;
    }
    auto* dict = dynamic_cast<Dictionary*>(root);
    if (!dict) {
        logError("plist '%s': the root value is not a <dict>", sourceName.c_str());
    }
    return dict;
}

} // namespace plist
} // namespace engine
