#pragma once
// Where files are: the read-only resource root with its search paths, and the
// writable directory for saves. Resource names are relative ("a.plist",
// "action/b.png"); a name that would leave its root (".." segments, an
// absolute path outside both roots) is refused with a log line.
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& shared();

    // The resource root (an absolute folder). Search paths are sub-folders of
    // it ("", "action/", "bulletEffect/"), tried in order; "" is always first.
    void setResourceRoot(const std::string& folder);
    const std::string& getResourceRoot() const;
    void setSearchPaths(const std::vector<std::string>& subfolders);
    void addSearchPath(const std::string& subfolder);
    const std::vector<std::string>& getSearchPaths() const;

    // The absolute path of a resource name found through the search paths.
    // An absolute path inside the resource root or the writable directory is
    // returned as it is. Empty when nothing is found or the name is refused.
    std::string fullPathForFilename(const std::string& name) const;

    // Whether a resource name or an absolute path (inside either root) names
    // an existing regular file.
    bool isFileExist(const std::string& nameOrPath) const;

    // The writable directory, always ending in "/", created on first use.
    // Default: $XDG_DATA_HOME/ravelhold/, else ~/.local/share/ravelhold/.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& folder);

    // Reads a whole file (resource name or absolute path). False, with a log
    // line naming the file, when it cannot be read.
    bool getContents(const std::string& nameOrPath, std::string& out) const;

    // Replaces a file atomically and durably: a temporary file in the same
    // folder, fsync, rename over the target, fsync the folder. On failure the
    // old file is left as it was, a log line names the file, and false is
    // returned.
    static bool writeFileAtomically(const std::string& absolutePath, const std::string& bytes);

private:
    FileUtils();
    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    mutable std::string _writablePath;
};

} // namespace engine
