#pragma once
// The one way progress is written: load the writable save file, change one
// value (or the few values of one entry), write the whole dictionary back
// atomically. Every other value in the file comes back as it was read.
#include <string>
#include <utility>
#include <vector>

namespace savefile {

// file[key] = value in a flat file (ids to values). The key is added when
// the file does not have it yet.
bool writeFlatValue(const std::string& fileName, const std::string& key, const std::string& value);

// file[entryKey][key] = value for each pair, in a file of entries. An entry
// the file does not contain is refused: nothing is written.
bool writeEntryValues(const std::string& fileName, const std::string& entryKey,
                      const std::vector<std::pair<std::string, std::string>>& values);

} // namespace savefile
