#pragma once
// XML property lists read into engine containers and written back.
//
// Reading: dict → Dictionary (file order), array → Array, and every scalar
// (string, integer, real, date, data) → String holding its text as written;
// true/false become "1"/"0". Writing: dictionaries, arrays and texts (an
// Integer is written as <integer>), with the standard prolog and DOCTYPE.
#include <cstddef>
#include <string>

namespace engine {

class Array;
class Dictionary;
class Ref;

namespace plist {

// Hostile-input limits: nesting deeper than this, or a document bigger than
// this, is refused rather than parsed.
constexpr int kMaxDepth = 256;
constexpr std::size_t kMaxDocumentBytes = 64u * 1024u * 1024u;

// Parses a whole document. Null, with one log line naming `sourceName` and
// the problem (and the offset where known), when it is not a well-formed
// property list. Results are autoreleased.
Ref* parse(const std::string& bytes, const std::string& sourceName);
Dictionary* parseDictionary(const std::string& bytes, const std::string& sourceName);
// The same over bytes the parser may take apart in place (no copy of the
// document is made).
Ref* parse(std::string&& bytes, const std::string& sourceName);
Dictionary* parseDictionary(std::string&& bytes, const std::string& sourceName);

// Reads a resource name or an absolute path. Null when missing or malformed
// (one log line). Autoreleased.
Dictionary* readDictionary(const std::string& nameOrPath);
Array* readArray(const std::string& nameOrPath);

// The document text of a dictionary, array or text. Empty, with a log line,
// when the tree holds something a property list cannot (or nests too deep).
std::string serialize(const Ref* root);

// Writes atomically (FileUtils::writeFileAtomically). False on failure, with
// the old file left intact.
bool write(const Ref* root, const std::string& absolutePath);

} // namespace plist
} // namespace engine
