/*
 * Joins file access to the property list parser and serializer. The readers fetch the bytes
 * through FileUtils, parse them and check that the root is the container asked for; the writer
 * serializes first and goes to the file only once it has text. Failures come back as null or
 * false.
 */
#include "engine/formats/Plist.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <utility>

namespace engine {
namespace plist {
namespace {

Ref* readFile(const std::string& nameOrPath)
{
    std::string bytes;
    if (!FileUtils::shared().getContents(nameOrPath, bytes, kMaxDocumentBytes)) {
        return nullptr;  // FileUtils has said why
    }
    // Without the move the const reference overload would be chosen, which cannot take the bytes
    // apart in place.
    return parse(std::move(bytes), nameOrPath);
}

} // namespace

Dictionary* readDictionary(const std::string& nameOrPath)
{
    Ref* root = readFile(nameOrPath);
    if (!root) {
        return nullptr;
    }
    auto* dict = dynamic_cast<Dictionary*>(root);
    if (!dict) {
        logError("plist '%s': the root value is not a <dict>", nameOrPath.c_str());
    }
    return dict;
}

Array* readArray(const std::string& nameOrPath)
{
    Ref* root = readFile(nameOrPath);
    if (!root) {
        return nullptr;
    }
    auto* array = dynamic_cast<Array*>(root);
    if (!array) {
        logError("plist '%s': the root value is not an <array>", nameOrPath.c_str());
    }
    return array;
}

bool write(const Ref* root, const std::string& absolutePath)
{
    const std::string text = serialize(root);
    // Serializing reports failure as empty text, so this test keeps a failed tree from replacing a
    // good file.
    if (text.empty()) {
        logError("plist: nothing written to '%s'; the old file is unchanged", absolutePath.c_str());
        return false;
    }
    return FileUtils::writeFileAtomically(absolutePath, text);
}

} // namespace plist
} // namespace engine
