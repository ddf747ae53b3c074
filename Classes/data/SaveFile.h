#pragma once
// The one way progress is written. Each save file is held in memory as its
// dictionary, the truth for the whole run: a change updates the held
// dictionary, then the whole file is written atomically. A write that fails
// (full disk, read-only or vanished folder) is kept and tried again, before
// anything newer, with the next save and at the safe points (background,
// battle end, exit). Writes reach the disk in the order the changes were
// made, so the order in which callers save (grant before charge) holds on
// disk too, whatever fails and whenever the process dies.
#include "engine/base/Dictionary.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace savefile {

// The held dictionary of a writable save file, read from the writable
// directory (or made from the resource copy) on first use. Null when
// neither can be read.
engine::Dictionary* document(const std::string& fileName);

// The held dictionary of a file the game makes by itself (it has no
// resource copy): read from the writable directory on first use. Null when
// there is none yet or it cannot be read; the caller makes it anew.
engine::Dictionary* madeDocument(const std::string& fileName);

// Holds `root` as the whole file from now on and writes it, as the other
// saves are written. False when it is not on disk yet (it waits in line).
bool replaceDocument(const std::string& fileName, engine::Dictionary* root);

// file[key] = value in a flat file (ids to values). The key is added when
// the file does not have it yet. False when the change is not on disk yet
// (it is held and written again later) or the file cannot be had at all.
bool writeFlatValue(const std::string& fileName, const std::string& key, const std::string& value);

// file[entryKey][key] = value for each pair, in a file of entries. An entry
// the file does not contain is refused: nothing is changed.
bool writeEntryValues(const std::string& fileName, const std::string& entryKey,
                      const std::vector<std::pair<std::string, std::string>>& values);

// The same for several entries at once, in one write: changes made together
// reach the disk together. Entries the file does not contain are refused
// (and logged) and the others still saved; false when none was known.
using EntryValues = std::vector<std::pair<std::string, std::string>>;
bool writeEntriesValues(const std::string& fileName, const std::vector<std::pair<std::string, EntryValues>>& entries);

// Puts a whole file's text in line behind every earlier save and writes
// the line in order: for files kept outside this store (the user-defaults
// file), so that they too reach the disk in the order of the changes.
// False when the text is not on disk yet (it waits in line).
bool writeInOrder(const std::string& fileName, const std::string& absolutePath, std::string text);

// Routes the user-defaults store through writeInOrder.
void routeUserDefaults();

// Writes what earlier failures left waiting, oldest first, stopping at the
// first write that fails again. True when nothing waits any more.
bool writePending();
bool hasPendingWrites();

// Called with the file name each time a save cannot reach the disk.
using FailureListener = std::function<void(const std::string& fileName)>;
void setFailureListener(FailureListener listener);

// Once per start, before the first save file is read: removes the
// temporary files that saves interrupted by a kill left behind.
void removeInterruptedSaves();

// Whether any save file has been read (or made) in this run yet.
bool holdsAnyDocument();

// Test support: forgets every held file and every waiting write, as a new
// process would start.
void forgetForTesting();

} // namespace savefile
