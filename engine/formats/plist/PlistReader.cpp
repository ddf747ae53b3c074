// Property-list documents into engine containers, built from the flat view
// of the document (which does the XML and every check) with each scalar
// kept as the text written in the file.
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
#include "engine/formats/PlistDocument.h"

#include <string>
#include <utility>

namespace engine {
namespace plist {
namespace {

// Not autoreleased: the caller holds the only reference.
Ref* build(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Dict: {
        Dictionary* dict = Dictionary::make();
        // Sized once: a catalogue's top level holds hundreds of entries.
        dict->reserve(value.size());
        for (const Value::Entry& entry : value) {
            dict->adoptObject(build(entry.value), std::string(entry.key));
        }
        return dict;
    }
    case Value::Kind::Array: {
        Array* array = Array::make();
        for (const Value::Entry& item : value) {
            array->adoptObject(build(item.value));
        }
        return array;
    }
    case Value::Kind::Text:
    case Value::Kind::Absent:
        break;
    }
    return String::make(std::string(value.text()));
}

Ref* parseBytes(std::string bytes, const std::string& sourceName)
{
    Document document;
    if (!document.load(std::move(bytes), sourceName)) {
        return nullptr;
    }
    return build(document.root())->autorelease();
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
    return parseBytes(bytes, sourceName);  // a copy, as pugixml would make one
}

Ref* parse(std::string&& bytes, const std::string& sourceName)
{
    return parseBytes(std::move(bytes), sourceName);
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
