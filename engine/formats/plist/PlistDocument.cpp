// Property-list documents into their flat view. pugixml does the XML; this
// walks its tree once, keeps every scalar as the text written in the file
// (a view into the parsed bytes), and refuses anything that is not a
// property list with one log line.
#include "engine/formats/PlistDocument.h"

#include "engine/base/Log.h"
#include "engine/formats/Plist.h"
#include "engine/formats/plist/XmlNodeReader.h"

#include <pugixml.hpp>

#include <cstring>
#include <utility>

namespace engine {
namespace plist {
namespace {

#if defined(__GNUC__)
#define RAVEL_PLIST_INLINE __attribute__((always_inline)) inline
#else
#define RAVEL_PLIST_INLINE inline
#endif

enum class Element { Scalar, Dict, Array, Boolean, Unknown };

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
Element elementOf(const char* name)
{
    const auto is = [name](const auto& word) { return nameIs(name, word); };
    switch (name[0]) {
    case 's': return is("string") ? Element::Scalar : Element::Unknown;
    case 'i': return is("integer") ? Element::Scalar : Element::Unknown;
    case 'r': return is("real") ? Element::Scalar : Element::Unknown;
    case 'd': return is("dict") ? Element::Dict : (is("date") || is("data")) ? Element::Scalar : Element::Unknown;
    case 'a': return is("array") ? Element::Array : Element::Unknown;
    case 't': return is("true") ? Element::Boolean : Element::Unknown;
    case 'f': return is("false") ? Element::Boolean : Element::Unknown;
    default: return Element::Unknown;
    }
}

bool isBlank(const char* text)
{
    for (const char* p = text; *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') {
            return false;
        }
    }
    return true;
}

// Whether the bytes may hold a comment or a processing instruction after the
// XML declaration (or are not in an 8-bit encoding, where a byte search
// cannot tell). The parse skips those, and with text embedded in elements
// whitespace behind one ("a<!-- c --> ") would be kept as if it were an
// element's only content.
bool mayHoldSkippedMarkup(const std::string& bytes)
{
    if (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0' || static_cast<unsigned char>(bytes[0]) >= 0xFE)) {
        return true;  // UTF-16 or UTF-32
    }
    // '!' and '?' are rare in a catalogue, '<' is everywhere: look for the
    // rare byte and check what stands around it.
    const char* start = bytes.data();
    const char* end = start + bytes.size();
    for (const char* p = start; (p = static_cast<const char*>(std::memchr(p, '!', end - p))); ++p) {
        if (p > start && p[-1] == '<' && end - p >= 3 && p[1] == '-' && p[2] == '-') {
            return true;
        }
    }
    const std::size_t bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    bool declarationSeen = false;
    for (const char* p = start; (p = static_cast<const char*>(std::memchr(p, '?', end - p))); ++p) {
        if (p == start || p[-1] != '<') {
            continue;
        }
        // The declaration opens the document; its "?>" ends it.
        if (p - 1 == start + bom && !declarationSeen) {
            declarationSeen = true;
            const char* close = p + 1;
            while (close < end - 1 && !(close[0] == '?' && close[1] == '>')) {
                ++close;
            }
            p = close + 1;
            continue;
        }
        return true;
    }
    return false;
}

// What the parse needs to do for these bytes. Line ends are normalised only
// where a '\r' stands and entities decoded only where a '&' does: without
// one the conversion changes nothing, so leaving it out gives the same tree
// for less work per character (in every encoding pugixml reads, the code
// unit of an ASCII character holds its byte, so the search cannot miss
// one). Attribute values are never read, so their whitespace is left as
// written. Whitespace-only text is kept when it is an element's only
// content, so <string> </string> stays " ". Text that comes first in an
// element is stored as the element's value instead of a node of its own
// (half the nodes to make and to walk) unless skipped markup could make the
// two forms read differently.
unsigned parseOptionsFor(const std::string& bytes)
{
    const auto holds = [&bytes](char c) { return std::memchr(bytes.data(), c, bytes.size()) != nullptr; };
    unsigned options = pugi::parse_cdata | pugi::parse_ws_pcdata_single;
    if (holds('\r')) {
        options |= pugi::parse_eol;
    }
    if (holds('&')) {
        options |= pugi::parse_escapes;
    }
    if (!mayHoldSkippedMarkup(bytes)) {
        options |= pugi::parse_embed_pcdata;
    }
    return options;
}

} // namespace

class Document::Builder {
public:
    Builder(std::vector<Node>& nodes, std::deque<std::string>& joined, const std::string& bytes,
            const std::string& sourceName)
        : _nodes(nodes), _joined(joined), _bytes(bytes), _source(sourceName)
    {
    }

    bool readDocument(const pugi::xml_document& doc)
    {
        const XmlNode root(doc.document_element());
        if (root.isNull()) {
            return fail(doc, "the document has no root element");
        }
        XmlNode value = root;
        if (std::strcmp(_xml.name(root), "plist") == 0) {
            value = XmlNode();
            const char* stray = "text outside any value in <plist>";
            XmlNode child;
            const char* name = nullptr;
            for (bool more = firstElement(root, stray, child, name); more; more = nextElement(child, stray, name)) {
                if (!value.isNull()) {
                    return fail(child, "<plist> holds more than one value");
                }
                value = child;
            }
            if (_failed) {
                return false;
            }
            if (value.isNull()) {
                return fail(root, "<plist> holds no value");
            }
        }
        return readValue(value, _xml.name(value), 1);
    }

private:
    // `name` is the node's name, which the caller has already asked for.
    bool readValue(XmlNode node, const char* name, int depth)
    {
        if (depth > kMaxDepth) {
            return fail(node, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        switch (elementOf(name)) {
        case Element::Scalar:
            return scalarText(node, push(Value::Kind::Text, false));
        case Element::Dict:
            return readDict(node, depth);
        case Element::Array:
            return readArray(node, depth);
        case Element::Boolean:
            if (*_xml.value(node) || !_xml.firstChild(node).isNull()) {
                return fail(node, std::string("<") + name + "/> must be empty");
            }
            setText(push(Value::Kind::Text, false), name[0] == 't' ? "1" : "0", 1);
            return true;
        case Element::Unknown:
            break;
        }
        return fail(node, std::string("unknown element <") + name + ">");
    }

    bool readDict(XmlNode node, int depth)
    {
        const std::size_t dict = push(Value::Kind::Dict, false);
        std::uint32_t entries = 0;
        std::size_t key = 0;
        bool haveKey = false;
        const char* stray = "text between the entries of a <dict>";
        XmlNode child;
        const char* name = nullptr;
        for (bool more = firstElement(node, stray, child, name); more; more = nextElement(child, stray, name)) {
            if (!haveKey) {
                if (!nameIs(name, "key")) {
                    return fail(child, std::string("<") + name + "> in a <dict> where a <key> should be");
                }
                key = push(Value::Kind::Text, true);
                if (!scalarText(child, key)) {
                    return false;
                }
                haveKey = true;
                continue;
            }
            if (nameIs(name, "key")) {
                return fail(child, "key '" + keyText(key) + "' has no value");
            }
            if (!readValue(child, name, depth + 1)) {
                return false;
            }
            ++entries;
            haveKey = false;
        }
        if (_failed) {
            return false;
        }
        if (haveKey) {
            return fail(node, "key '" + keyText(key) + "' has no value");
        }
        close(dict, entries);
        return true;
    }

    bool readArray(XmlNode node, int depth)
    {
        const std::size_t array = push(Value::Kind::Array, false);
        std::uint32_t items = 0;
        const char* stray = "text between the items of an <array>";
        XmlNode child;
        const char* name = nullptr;
        for (bool more = firstElement(node, stray, child, name); more; more = nextElement(child, stray, name)) {
            if (!readValue(child, name, depth + 1)) {
                return false;
            }
            ++items;
        }
        if (_failed) {
            return false;
        }
        close(array, items);
        return true;
    }

    // The elements inside a node, in order, each with its name: comments,
    // instructions and blank text between them are passed over, other text
    // is refused as `stray` (false with _failed set). False without
    // _failed: no element left.
    RAVEL_PLIST_INLINE bool firstElement(XmlNode node, const char* stray, XmlNode& child, const char*& name)
    {
        const char* text = _xml.value(node);
        if (!isBlank(text)) {
            _failed = true;
            return failAtText(node, text, stray);
        }
        child = _xml.firstChild(node);
        return toElement(child, stray, name);
    }

    RAVEL_PLIST_INLINE bool nextElement(XmlNode& child, const char* stray, const char*& name)
    {
        child = _xml.nextSibling(child);
        return toElement(child, stray, name);
    }

    // One read per child, for every entry of a catalogue: the parse keeps
    // no comments, instructions or declarations, so the only children with
    // a name are elements, and text has the empty name.
    RAVEL_PLIST_INLINE bool toElement(XmlNode& child, const char* stray, const char*& name)
    {
        for (; !child.isNull(); child = _xml.nextSibling(child)) {
            name = _xml.name(child);
            if (*name) {
                return true;
            }
            if (!isBlankText(child)) {
                _failed = true;
                return fail(child, stray);
            }
        }
        return false;
    }

    // Whether a child without a name is blank text or markup the walk
    // passes over (comments, processing instructions).
    bool isBlankText(XmlNode child) const
    {
        const pugi::xml_node node = child.handle();
        if (node.type() != pugi::node_pcdata && node.type() != pugi::node_cdata) {
            return true;
        }
        return isBlank(_xml.value(child));
    }

    // The element's text exactly as written (entities decoded, CDATA kept).
    // A run of text that comes first is the element's own value (the parse
    // embeds it), so the usual scalar has no child at all.
    bool scalarText(XmlNode node, std::size_t index)
    {
        const char* first = _xml.value(node);
        if (_xml.firstChild(node).isNull()) {
            setText(index, first, std::strlen(first));
            return true;
        }
        std::string joined = first;
        for (pugi::xml_node part = _xml.firstChild(node).handle(); part; part = part.next_sibling()) {
            if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
                joined += part.value();
            } else if (part.type() == pugi::node_element) {
                const pugi::xml_node element = node.handle();
                return fail(part, std::string("<") + element.name() + "> may not hold <" + part.name() + ">");
            }
        }
        _joined.push_back(std::move(joined));
        setText(index, _joined.back().c_str(), _joined.back().size());
        return true;
    }

    std::size_t push(Value::Kind kind, bool isKey)
    {
        const std::size_t index = _nodes.size();
        // Filled where it lies: a node built aside and copied in was read
        // back whole just after being written piecewise, a stall per node.
        Node& node = _nodes.emplace_back();
        node.text = nullptr;
        node.size = 0;
        node.end = static_cast<std::uint32_t>(index + 1);
        node.kind = kind;
        node.isKey = isKey;
        return index;
    }

    void setText(std::size_t index, const char* text, std::size_t length)
    {
        _nodes[index].text = text;
        _nodes[index].size = static_cast<std::uint32_t>(length);
    }

    void close(std::size_t index, std::uint32_t children)
    {
        _nodes[index].size = children;
        _nodes[index].end = static_cast<std::uint32_t>(_nodes.size());
    }

    std::string keyText(std::size_t index) const { return std::string(_nodes[index].text, _nodes[index].size); }

    bool fail(const pugi::xml_node& node, const std::string& problem)
    {
        return failAt(node.offset_debug(), problem);
    }
    bool fail(XmlNode node, const std::string& problem) { return fail(node.handle(), problem); }

    // Text embedded in an element has no node of its own: its offset is
    // where it lies in the bytes parsed in place (unknown when the parse
    // had to convert them to another buffer).
    bool failAtText(XmlNode element, const char* text, const std::string& problem)
    {
        const char* start = _bytes.data();
        const bool inBytes = text >= start && text < start + _bytes.size();
        return inBytes ? failAt(text - start, problem) : fail(element, problem);
    }

    bool failAt(std::ptrdiff_t offset, const std::string& problem)
    {
        if (offset >= 0) {
            logError("plist '%s': %s (offset %td)", _source.c_str(), problem.c_str(), offset);
        } else {
            logError("plist '%s': %s", _source.c_str(), problem.c_str());
        }
        return false;
    }

    std::vector<Node>& _nodes;
    std::deque<std::string>& _joined;
    const std::string& _bytes;
    const std::string& _source;
    const XmlNodeReader& _xml = XmlNodeReader::shared();
    bool _failed = false;
};

Document::Document() = default;
Document::~Document() = default;

void Document::clear()
{
    _nodes.clear();
    _joined.clear();
    _xml.reset();
    _bytes.clear();
}

bool Document::load(std::string bytes, const std::string& sourceName)
{
    clear();
    if (bytes.size() > kMaxDocumentBytes) {
        logError("plist '%s': %zu bytes is more than the limit of %zu", sourceName.c_str(), bytes.size(),
                 kMaxDocumentBytes);
        return false;
    }
    // The other format of property lists, which XML tools would only call
    // malformed: say what it is and what to do.
    static const char kBinaryMagic[] = "bplist";
    if (bytes.compare(0, sizeof kBinaryMagic - 1, kBinaryMagic) == 0) {
        logError("plist '%s': a binary property list; only XML property lists are read (save it as XML)",
                 sourceName.c_str());
        return false;
    }
    _bytes = std::move(bytes);
    _xml = std::make_unique<pugi::xml_document>();
    const unsigned options = parseOptionsFor(_bytes);
    const pugi::xml_parse_result result = _xml->load_buffer_inplace(_bytes.data(), _bytes.size(), options);
    if (!result) {
        logError("plist '%s': malformed XML: %s (offset %td)", sourceName.c_str(), result.description(),
                 result.offset);
        clear();
        return false;
    }
    // A catalogue has about one node per 20 bytes; reserved once with room
    // to spare, as growing the vector copies every node again.
    _nodes.reserve(_bytes.size() / 12 + 4);
    Builder builder(_nodes, _joined, _bytes, sourceName);
    if (!builder.readDocument(*_xml)) {
        clear();
        return false;
    }
    // Parsed in place, every text of the view lies in the bytes or among the
    // joined texts, and pugixml's tree (larger than the bytes) is needed no
    // more: documents are kept for a whole run. Converted from another
    // encoding, the texts lie in pugixml's own buffer, which stays.
    const char* firstName = _xml->document_element().name();
    if (firstName >= _bytes.data() && firstName < _bytes.data() + _bytes.size()) {
        _xml.reset();
    }
    return true;
}

bool Document::loadDictionary(std::string bytes, const std::string& sourceName)
{
    if (!load(std::move(bytes), sourceName)) {
        return false;
    }
    if (!root().isDict()) {
        logError("plist '%s': the root value is not a <dict>", sourceName.c_str());
        clear();
        return false;
    }
    return true;
}

Value Document::root() const
{
    return _nodes.empty() ? Value() : Value(this, 0);
}

Value Value::find(std::string_view key) const
{
    Value found;
    if (!isDict()) {
        return found;
    }
    for (const Entry& entry : *this) {
        if (entry.key == key) {
            found = entry.value;
        }
    }
    return found;
}

} // namespace plist
} // namespace engine
