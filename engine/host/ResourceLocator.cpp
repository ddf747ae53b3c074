/*
 * Finds the content pack by trying folders in order and taking the first that holds the marker
 * file. The list joins folders relative to the executable with the XDG data folders. An empty
 * executable folder means it could not be read, and only drops the first two candidates.
 */
#include "engine/host/ResourceLocator.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

namespace engine {

namespace {

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so a marker linked to a regular file counts, while a directory
    // of that name does not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string normalized(const std::string& path)
{
    // Works on the text alone, so the folder need not exist: /opt/x/bin/../share/ravelhold becomes
    // /opt/x/share/ravelhold.
    return std::filesystem::path(path).lexically_normal().string();
}

} // namespace

std::string executableDirectory()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return {};
    return self.parent_path().string();
}

std::vector<std::string> resourceFolderCandidates(const std::string& executableDir, const char* xdgDataDirs)
{
    std::vector<std::string> out;
    if (!executableDir.empty()) {
        out.push_back(normalized(executableDir + "/Resources"));
        out.push_back(normalized(executableDir + "/../share/ravelhold"));
    }
    const std::string dirs = xdgDataDirs && *xdgDataDirs ? xdgDataDirs : "/usr/local/share:/usr/share";
    std::istringstream entries(dirs);
    std::string entry;
    while (std::getline(entries, entry, ':')) {
        // The XDG rules ignore relative entries.
        if (entry.empty() || entry[0] != '/') continue;
        out.push_back(normalized(entry + "/ravelhold"));
    }
    return out;
}

std::string findResourceFolder(const std::string& executableDir, const char* xdgDataDirs, const std::string& marker)
{
    for (const std::string& folder : resourceFolderCandidates(executableDir, xdgDataDirs)) {
        if (isRegularFile(folder + "/" + marker)) return folder;
    }
    return {};
}

} // namespace engine
