// Engine containers into property-list documents, laid out the way the usual
// tools write them (tab indentation, the root container at column 0).
#include "engine/formats/Plist.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"

namespace engine {
namespace plist {
namespace {

constexpr const char* kProlog =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// Appends one value tree to a single string by recursion. A false from write leaves a half-written
// document in the buffer, while a forbidden control character does not stop the walk and shows
// only in badCharacter, so a caller must check both before using the text.
class Writer {
public:
    // The depth is both the nesting level and the number of leading tabs. A null value fails every
    // dynamic_cast and so ends in the error at the bottom, which also covers a null root.
    bool write(const Ref* value, int depth)
    {
        // Tested before anything is written, since a container that holds itself would otherwise
        // recurse until the stack ran out. A value at exactly kMaxDepth still passes.
        if (depth > kMaxDepth) {
            logError("plist: cannot write a tree nested deeper than %d levels (a container holding itself?)",
                     kMaxDepth);
            return false;
        }
        if (const auto* text = dynamic_cast<const String*>(value)) {
            element(depth, "string", text->getString());
            return true;
        }
        if (const auto* number = dynamic_cast<const Integer*>(value)) {
            element(depth, "integer", std::to_string(number->getValue()));
            return true;
        }
        if (const auto* dict = dynamic_cast<const Dictionary*>(value)) {
            if (dict->count() == 0) {
                line(depth, "<dict/>");
                return true;
            }
            line(depth, "<dict>");
            // A key and its value are siblings one level deeper: the entry a = 1 in the root
            // dictionary becomes a key line and an integer line, each behind one tab.
            for (const Dictionary::Entry& entry : *dict) {
                element(depth + 1, "key", entry.first);
                if (!write(entry.second, depth + 1)) {
                    return false;
                }
            }
            line(depth, "</dict>");
            return true;
        }
        if (const auto* array = dynamic_cast<const Array*>(value)) {
            if (array->count() == 0) {
                line(depth, "<array/>");
                return true;
            }
            line(depth, "<array>");
            for (const Ref* item : *array) {
                if (!write(item, depth + 1)) {
                    return false;
                }
            }
            line(depth, "</array>");
            return true;
        }
        logError("plist: cannot write %s: only dictionaries, arrays, texts and integers fit in a property list",
                 value ? "an object of another kind" : "a null value");
        return false;
    }

    std::string& out() { return _out; }
    // The first control character met that XML cannot hold, or -1.
    int badCharacter() const { return _badCharacter; }

private:
    void line(int depth, const char* text)
    {
        _out.append(static_cast<std::size_t>(depth), '\t');
        _out += text;
        _out += '\n';
    }

    void element(int depth, const char* tag, const std::string& text)
    {
        _out.append(static_cast<std::size_t>(depth), '\t');
        _out += '<';
        _out += tag;
        _out += '>';
        appendEscaped(text);
        _out += "</";
        _out += tag;
        _out += ">\n";
    }

    void appendEscaped(const std::string& text)
    {
        // Works byte by byte. The bytes of multi-byte UTF-8 sequences are 0x80 and up, and the
        // cast to unsigned char below keeps them from looking negative, and so below 0x20, where
        // char is signed.
        for (const char c : text) {
            switch (c) {
            case '&': _out += "&amp;"; break;
            case '<': _out += "&lt;"; break;
            case '>': _out += "&gt;"; break;
            // A raw carriage return would come back as a line feed.
            case '\r': _out += "&#13;"; break;
            default:
                // XML 1.0 cannot carry these at all. Dropping them could make
                // two keys equal, so the whole write is refused instead.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    if (_badCharacter < 0) {
                        _badCharacter = static_cast<unsigned char>(c);
                    }
                } else {
                    _out += c;
                }
            }
        }
    }

    std::string _out;
    // Zero cannot mean "none" here, because a NUL byte is itself one of the refused characters.
    int _badCharacter = -1;
};

} // namespace

std::string serialize(const Ref* root)
{
    Writer writer;
    writer.out() = kProlog;
    // Both failures give back an empty string, which a successful write cannot produce because the
    // prolog is already in the buffer.
    if (!writer.write(root, 0)) {
        return {};
    }
    if (writer.badCharacter() >= 0) {
        logError("plist: cannot write text holding the control character 0x%02x; XML has no way to carry it",
                 writer.badCharacter());
        return {};
    }
    writer.out() += "</plist>\n";
    // out() returns a reference, so without the move the whole document would be copied on return.
    return std::move(writer.out());
}

} // namespace plist
} // namespace engine
