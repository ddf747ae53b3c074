#pragma once
// Where files are: the read-only resource root with its search paths, and the
// writable directory for saves. Resource names are relative ("a.plist",
// "action/b.png"); a name that would leave its root (".." segments, an
// absolute path outside both roots) is refused with a log line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct stat;

namespace engine {

class ResourceSource;

class FileUtils {
public:
    static FileUtils& shared();

    // The resource root (an absolute folder). Search paths are sub-folders of
    // it ("", "action/", "bulletEffect/"), tried in order; "" is always first.
    // Until the host sets one, the root is the current working directory.
    void setResourceRoot(const std::string& folder);
    const std::string& getResourceRoot() const;
    // Content read through a source (the APK's assets) instead of the disk;
    // its root becomes the resource root. Null, or a later setResourceRoot,
    // goes back to the disk.
    void setResourceSource(std::shared_ptr<ResourceSource> source);
    void setSearchPaths(const std::vector<std::string>& subfolders);
    void addSearchPath(const std::string& subfolder);
    const std::vector<std::string>& getSearchPaths() const;
    // Changes whenever a name could come to stand for another file or be
    // judged by other roots (roots, search paths, the resource source or
    // the writable directory set): what was kept by the path a name led to
    // is stale once it changes.
    std::uint64_t lookupGeneration() const;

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
    // An empty folder goes back to the default.
    void setWritablePath(const std::string& folder);
    // That default, worked out without creating anything.
    static std::string defaultWritableFolder();

    // Reads a whole file (resource name or absolute path). False, with a log
    // line naming the file, when it cannot be read.
    bool getContents(const std::string& nameOrPath, std::string& out) const;
    // The same, refusing (with a log line) a file larger than maxBytes.
    bool getContents(const std::string& nameOrPath, std::string& out, std::size_t maxBytes) const;
    // The same, also giving the absolute path the name stands for (empty
    // when it was refused), for messages about the contents.
    bool getContents(const std::string& nameOrPath, std::string& out, std::size_t maxBytes,
                     std::string& path) const;
    // The same for a caller with its own message for a file that is not
    // there: NotFound is not logged; Failed (refused, unreadable, too
    // large) is. `status`, where given, gets the status of the file read
    // (zeroed when the contents do not come from a file on disk).
    enum class ReadResult { Read, NotFound, Failed };
    ReadResult readContents(const std::string& nameOrPath, std::string& out, std::size_t maxBytes,
                            std::string& path, struct stat* status = nullptr) const;
    // Like getContents with a path, also giving the status of the file read (zeroed when the
    // contents do not come from a file on disk), for callers that keep what
    // they read and later tell by a stat whether the file changed.
    bool getContentsWithStatus(const std::string& nameOrPath, std::string& out, std::size_t maxBytes,
                               std::string& path, struct stat& st) const;

    // Reads a file by absolute path without the root rules, for files the
    // host points at directly (the user-defaults file). False, with a log
    // line, when it cannot be read, is not a regular file (a FIFO or a
    // device is refused without blocking) or is larger than maxBytes.
    static bool readFile(const std::string& absolutePath, std::string& out, std::size_t maxBytes);

    // Replaces a file atomically and durably: a temporary file in the same
    // folder, fsync, rename over the target, fsync the folder. On failure the
    // old file is left as it was, a log line names the file, and false is
    // returned. Once the rename is done the write counts as made, even if
    // the folder cannot be synced (logged).
    static bool writeFileAtomically(const std::string& absolutePath, const std::string& bytes);

    // Tests only: called with the temporary file's path once it is fully
    // written and synced, just before the rename. Returning false makes the
    // write fail there, as a crash or a full disk would. An empty hook (the
    // default) lets every write through.
    using WriteFaultHook = std::function<bool(const std::string& temporaryPath)>;
    static void setWriteFaultHookForTesting(WriteFaultHook hook);
    // Tests only: a hook that fails the nth write from now (counting from
    // 1), or that one and every later write (a disk that fills up). 0 lets
    // every write through again.
    static void failNthWriteForTesting(int n, bool andEveryLater = false);
    // Tests only: the folder sync after the rename fails with this errno
    // (EIO, or EINVAL as where folders cannot be synced); 0 syncs again.
    static void failFolderSyncForTesting(int error);

    // Keeps a damaged save out of harm's way under the first free
    // "<path>.bad", "<path>.bad2", … name, moved there or copied. The new
    // path, or empty (logged) when it cannot be kept.
    enum class DamagedFileAction { Move, Copy };
    static std::string keepDamagedFile(const std::string& path, DamagedFileAction action);

    // Removes the temporary files an interrupted atomic write leaves in a
    // folder (".<name>.tmp-XXXXXX"); links among them are removed, not
    // followed. Returns how many were removed.
    static int removeStaleTemporaryFiles(const std::string& folder);

private:
    FileUtils();
    // The absolute path a name or path stands for, checked against the roots;
    // empty (logged) when refused. `exists` says whether it is a regular file.
    std::string resolve(const std::string& nameOrPath, bool& exists) const;
    // The same, opening the regular file found (its descriptor, -1 when
    // there is none or it is refused) and giving its status; links are
    // checked on the opened file itself.
    int openResolved(const std::string& nameOrPath, std::string& path, struct stat& st) const;
    // readContents, with the line getContents logs for a missing file.
    bool readContentsLoggingMissing(const std::string& nameOrPath, std::string& out, std::size_t maxBytes,
                                    std::string& path, struct stat* status) const;
    // Empty names and ".." segments, logged.
    bool refusedName(const std::string& nameOrPath) const;
    bool isInsideRoots(const std::string& absolutePath) const;
    bool isUnderRealRoots(const std::string& realPath) const;
    bool isLexicallyInsideRoots(const std::string& absolutePath) const;
    const std::string& realWritableRoot() const;
    // A regular file, asked of the resource source when the path is under its root.
    bool isResourceFile(const std::string& absolutePath) const;
    // Reads through the resource source; `handled` is false when the path is not its.
    bool readFromSource(const std::string& absolutePath, std::string& out, std::size_t maxBytes,
                        bool& handled) const;

    std::string _resourceRoot;
    std::shared_ptr<ResourceSource> _source;
    std::string _realResourceRoot;  // with links resolved, for the root check
    std::vector<std::string> _searchPaths;
    mutable std::string _writablePath;
    mutable std::string _realWritablePath;  // with links resolved, once per folder
    mutable bool _writableReady = false;
    mutable std::uint64_t _lookupGeneration = 0;
};

} // namespace engine
