#pragma once
// Where a desktop build finds its content pack without being told: next to
// the executable in a build tree (the `Resources` link the build makes), in
// an installed tree (`<prefix>/bin/ravelhold` with `<prefix>/share/ravelhold`)
// or through the XDG data folders. No path of the machine that built the
// game is kept in it, so an installed copy runs from anywhere.
#include <string>
#include <vector>

namespace engine {

// The folder of the running executable; empty when it cannot be read.
std::string executableDirectory();

// The folders tried, in order: `<exeDir>/Resources`, `<exeDir>/../share/ravelhold`,
// then `<dir>/ravelhold` for each absolute entry of `xdgDataDirs` (a colon
// list; null or empty means /usr/local/share:/usr/share).
std::vector<std::string> resourceFolderCandidates(const std::string& executableDir, const char* xdgDataDirs);

// The first candidate holding the file `marker` (a file every pack has);
// empty when none does.
std::string findResourceFolder(const std::string& executableDir, const char* xdgDataDirs, const std::string& marker);

} // namespace engine
