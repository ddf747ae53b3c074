#include "engine/formats/plist/XmlNodeReader.h"

#include <cstdint>
#include <optional>

namespace engine {
namespace plist {
namespace {

// The probe document: a node with embedded text and two children, the
// first with text of its own, the second empty and last. Every field the
// walk reads is non-null on some probe node and null on another, so a word
// of the record that matches all of them is that field.
constexpr char kProbe[] = "<p>t<q>u</q><r/></p>";

std::uintptr_t address(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// The one offset below `size` at which every probe node's word is what
// `expected` says for it; none when no offset or more than one matches.
template <class Expected>
std::optional<std::size_t> onlyOffset(pugi::xml_node_struct* const (&records)[3], std::size_t size,
                                      Expected expected)
{
    std::optional<std::size_t> found;
    for (std::size_t offset = 0; offset + sizeof(std::uintptr_t) <= size; offset += sizeof(std::uintptr_t)) {
        bool matches = true;
        for (int i = 0; i < 3 && matches; ++i) {
            std::uintptr_t word;
            std::memcpy(&word, reinterpret_cast<const unsigned char*>(records[i]) + offset, sizeof word);
            matches = expected(i, word);
        }
        if (matches) {
            if (found) {
                return std::nullopt;
            }
            found = offset;
        }
    }
    return found;
}

} // namespace

XmlNodeReader XmlNodeReader::probe()
{
    XmlNodeReader reader;
    pugi::xml_document doc;
    if (!doc.load_string(kProbe, pugi::parse_default | pugi::parse_embed_pcdata)) {
        return reader;
    }
    const pugi::xml_node p = doc.document_element();
    const pugi::xml_node q = p.first_child();
    const pugi::xml_node r = q.next_sibling();
    if (std::strcmp(p.name(), "p") != 0 || std::strcmp(q.name(), "q") != 0 || std::strcmp(r.name(), "r") != 0 ||
        std::strcmp(p.value(), "t") != 0 || std::strcmp(q.value(), "u") != 0 || *r.value() || r.next_sibling()) {
        return reader;  // not the tree this probe expects of the parse
    }
    pugi::xml_node_struct* const records[3] = {p.internal_object(), q.internal_object(), r.internal_object()};
    // The library allocates the three records one after the other: the
    // distance between two is the size of one, and no word beyond it is read.
    const std::uintptr_t stride = address(records[1]) - address(records[0]);
    if (address(records[1]) <= address(records[0]) || address(records[2]) - address(records[1]) != stride ||
        stride % sizeof(std::uintptr_t) != 0 || stride > 16 * sizeof(std::uintptr_t)) {
        return reader;
    }
    const pugi::xml_node nodes[3] = {p, q, r};
    // A text field holds null where the accessor answers "".
    const auto textMatches = [](const char* answer, std::uintptr_t word) {
        return word == 0 ? *answer == '\0' : word == address(answer);
    };
    const auto name = onlyOffset(records, stride, [&](int i, std::uintptr_t word) {
        return textMatches(nodes[i].name(), word);
    });
    const auto value = onlyOffset(records, stride, [&](int i, std::uintptr_t word) {
        return textMatches(nodes[i].value(), word);
    });
    const auto firstChild = onlyOffset(records, stride, [&](int i, std::uintptr_t word) {
        return word == address(nodes[i].first_child().internal_object());
    });
    const auto nextSibling = onlyOffset(records, stride, [&](int i, std::uintptr_t word) {
        return word == address(nodes[i].next_sibling().internal_object());
    });
    if (!name || !value || !firstChild || !nextSibling) {
        return reader;
    }
    reader._direct = true;
    reader._name = *name;
    reader._value = *value;
    reader._firstChild = *firstChild;
    reader._nextSibling = *nextSibling;
    return reader;
}

const XmlNodeReader& XmlNodeReader::shared()
{
    static const XmlNodeReader reader = probe();
    return reader;
}

const XmlNodeReader& XmlNodeReader::libraryCalls()
{
    static const XmlNodeReader reader;
    return reader;
}

} // namespace plist
} // namespace engine
