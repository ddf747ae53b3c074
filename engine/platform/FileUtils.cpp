#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/platform/ResourceSource.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

namespace fs = std::filesystem;

namespace engine {
namespace {

// Saves and content files are small; anything bigger than this through the
// plain getContents() is a mistake or a hostile file.
constexpr std::size_t kDefaultMaxFileBytes = 256u * 1024u * 1024u;

FileUtils::WriteFaultHook& writeFaultHook()
{
    static FileUtils::WriteFaultHook hook;
    return hook;
}

// The error the folder sync reports instead of syncing; 0 syncs for real.
int& folderSyncFault()
{
    static int error = 0;
    return error;
}

bool hasDotDotSegment(const std::string& path)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string withTrailingSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') {
        folder.push_back('/');
    }
    return folder;
}

// An absolute, lexically normal folder ending in "/".
std::string normalizeFolder(const std::string& folder)
{
    fs::path p(folder);
    if (p.is_relative()) {
        std::error_code ec;
        fs::path cwd = fs::current_path(ec);
        p = ec ? fs::path("/") / p : cwd / p;
    }
    return withTrailingSlash(p.lexically_normal().string());
}

std::string normalizeFile(const std::string& path)
{
    return fs::path(path).lexically_normal().string();
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The path with every link and "." or ".." resolved, as far as it exists:
// the longest existing prefix goes through realpath, the rest (a file
// about to be created) is appended as written.
std::string realPathOf(const std::string& path)
{
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::path(path), ec);
    if (ec) {
        return normalizeFile(path);
    }
    return resolved.string();
}

// The path the kernel opened, links resolved, asked of the descriptor: one
// call instead of one per path component. Falls back to resolving the name
// where /proc is not there.
std::string realPathOfOpenFile(int fd, const std::string& openedAs)
{
    char link[40];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof target && target[0] == '/') {
        return std::string(target, static_cast<std::size_t>(n));
    }
    return realPathOf(openedAs);
}

// Non-blocking, so a FIFO or a device put in a file's place cannot hang the
// open; anything but a regular file is refused by the caller's fstat.
int openForReading(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

bool isUnder(const std::string& path, const std::string& folderWithSlash)
{
    if (path.compare(0, folderWithSlash.size(), folderWithSlash) == 0) {
        return true;
    }
    // The folder itself.
    return path.size() + 1 == folderWithSlash.size() && folderWithSlash.compare(0, path.size(), path) == 0;
}

// The name mkstemp gives a save in progress: ".<name>.tmp-XXXXXX".
bool isTemporarySaveName(const std::string& name)
{
    const std::string marker = ".tmp-";
    const std::size_t at = name.rfind(marker);
    return name.size() > 1 && name[0] == '.' && at != std::string::npos && at > 1 &&
           name.size() == at + marker.size() + 6;
}

// For the kill sweep: RAVEL_KILL_AT_RENAME=N (counting from 1) kills the
// process with SIGKILL at the Nth rename of a save, before it when
// RAVEL_KILL_WHEN is "before", otherwise just after it.
struct KillPoint {
    long renameNumber = 0;
    bool beforeRename = false;
    long seen = 0;
};

KillPoint& killPoint()
{
    static KillPoint point = [] {
        KillPoint p;
        if (const char* n = std::getenv("RAVEL_KILL_AT_RENAME")) {
            p.renameNumber = std::strtol(n, nullptr, 10);
        }
        const char* when = std::getenv("RAVEL_KILL_WHEN");
        p.beforeRename = when && std::strcmp(when, "before") == 0;
        return p;
    }();
    return point;
}

// Called once just before and once just after each rename; only the side
// the variables name counts, so each rename counts once.
void killAtRenameIfAsked(bool beforeRename)
{
    KillPoint& point = killPoint();
    if (point.renameNumber <= 0 || point.beforeRename != beforeRename) {
        return;
    }
    if (++point.seen == point.renameNumber) {
        ::kill(::getpid(), SIGKILL);
    }
}

std::string defaultWritablePath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (xdg && xdg[0] == '/') {
        return withTrailingSlash(xdg) + "ravelhold/";
    }
    const char* home = std::getenv("HOME");
    std::string homeDir = (home && home[0] == '/') ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
            homeDir = pw->pw_dir;
        }
    }
    if (homeDir.empty()) {
        homeDir = "/tmp";
    }
    return withTrailingSlash(homeDir) + ".local/share/ravelhold/";
}

bool writeAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The regular file at `path`, opened, with its status; -1 when there is none
// (missing, a folder, a FIFO, a device).
int openRegular(const std::string& path, struct stat& st)
{
    const int fd = openForReading(path);
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the whole of an open regular file whose status is `st`, within the
// limit, and closes it.
bool readOpenFile(int fd, const struct stat& st, const std::string& path, std::string& out, std::size_t maxBytes)
{
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        logError("FileUtils: '%s' refused: %lld bytes is more than the limit of %zu", path.c_str(),
                 static_cast<long long>(st.st_size), maxBytes);
        ::close(fd);
        return false;
    }
    // One byte beyond the size fstat gave: a read that stops short of it
    // has met the end of the file, so the usual file takes one read instead
    // of a second one to see the end.
    const std::size_t expected = static_cast<std::size_t>(st.st_size);
    out.resize(std::min(maxBytes, expected + 1));
    std::size_t got = 0;
    while (true) {
        if (got == out.size()) {
            // The file may have grown since fstat; read on, within the limit.
            if (out.size() >= maxBytes) {
                char probe;
                const ssize_t extra = ::read(fd, &probe, 1);
                if (extra > 0) {
                    logError("FileUtils: '%s' refused: larger than the limit of %zu bytes", path.c_str(), maxBytes);
                    ::close(fd);
                    out.clear();
                    return false;
                }
                break;
            }
            out.resize(std::min(maxBytes, out.size() + 4096));
        }
        const ssize_t n = ::read(fd, &out[got], out.size() - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            logError("FileUtils: cannot read '%s': %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) {
            break;
        }
        const bool shortRead = static_cast<std::size_t>(n) < out.size() - got;
        got += static_cast<std::size_t>(n);
        if (shortRead && got >= expected) {
            break;
        }
    }
    out.resize(got);
    ::close(fd);
    return true;
}

} // namespace

FileUtils& FileUtils::shared()
{
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils()
{
    _resourceRoot = normalizeFolder(".");
    _realResourceRoot = withTrailingSlash(realPathOf(_resourceRoot));
    _searchPaths = {""};
}

void FileUtils::setResourceRoot(const std::string& folder)
{
    if (folder.empty()) {
        logError("FileUtils: empty resource root refused");
        return;
    }
    _resourceRoot = normalizeFolder(folder);
    _realResourceRoot = withTrailingSlash(realPathOf(_resourceRoot));
    _source.reset();
    ++_lookupGeneration;
}

void FileUtils::setResourceSource(std::shared_ptr<ResourceSource> source)
{
    _source = std::move(source);
    ++_lookupGeneration;
    if (_source) {
        _resourceRoot = _source->root();
        _realResourceRoot = withTrailingSlash(realPathOf(_resourceRoot));
    }
}

bool FileUtils::isResourceFile(const std::string& absolutePath) const
{
    if (_source && absolutePath.compare(0, _resourceRoot.size(), _resourceRoot) == 0) {
        return _source->isFile(absolutePath.substr(_resourceRoot.size()));
    }
    return isRegularFile(absolutePath);
}

bool FileUtils::readFromSource(const std::string& absolutePath, std::string& out, std::size_t maxBytes,
                               bool& handled) const
{
    handled = _source && absolutePath.compare(0, _resourceRoot.size(), _resourceRoot) == 0;
    if (!handled) {
        return false;
    }
    std::string error;
    if (!_source->read(absolutePath.substr(_resourceRoot.size()), out, maxBytes, error)) {
        logError("FileUtils: cannot read '%s': %s", absolutePath.c_str(), error.c_str());
        return false;
    }
    return true;
}

const std::string& FileUtils::getResourceRoot() const
{
    return _resourceRoot;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& subfolders)
{
    _searchPaths = {""};
    ++_lookupGeneration;
    for (const std::string& s : subfolders) {
        addSearchPath(s);
    }
}

void FileUtils::addSearchPath(const std::string& subfolder)
{
    std::string s = subfolder;
    while (s.compare(0, 2, "./") == 0) {
        s.erase(0, 2);
    }
    if (s.empty() || s == ".") {
        return;  // "" is always first already
    }
    if (s[0] == '/' || hasDotDotSegment(s)) {
        logError("FileUtils: search path '%s' refused: it must be a sub-folder of the resource root",
                 subfolder.c_str());
        return;
    }
    s = withTrailingSlash(s);
    for (const std::string& existing : _searchPaths) {
        if (existing == s) {
            return;
        }
    }
    _searchPaths.push_back(s);
    ++_lookupGeneration;
}

const std::vector<std::string>& FileUtils::getSearchPaths() const
{
    return _searchPaths;
}

std::uint64_t FileUtils::lookupGeneration() const
{
    return _lookupGeneration;
}

const std::string& FileUtils::realWritableRoot() const
{
    if (_writablePath.empty()) {
        _writablePath = defaultWritablePath();
    }
    if (_realWritablePath.empty()) {
        _realWritablePath = withTrailingSlash(realPathOf(_writablePath));
    }
    return _realWritablePath;
}

bool FileUtils::isUnderRealRoots(const std::string& realPath) const
{
    return isUnder(realPath, _realResourceRoot) || isUnder(realPath, realWritableRoot());
}

bool FileUtils::isInsideRoots(const std::string& absolutePath) const
{
    // Compared after resolving links on both sides: a link inside a root that
    // points elsewhere must not lead out of it, and a root reached through a
    // link (a /tmp that is a link) must still contain its own files.
    return isUnderRealRoots(realPathOf(absolutePath));
}

bool FileUtils::isLexicallyInsideRoots(const std::string& absolutePath) const
{
    const std::string& realWritable = realWritableRoot();
    return isUnder(absolutePath, _resourceRoot) || isUnder(absolutePath, _realResourceRoot) ||
           isUnder(absolutePath, withTrailingSlash(_writablePath)) || isUnder(absolutePath, realWritable);
}

bool FileUtils::refusedName(const std::string& nameOrPath) const
{
    if (nameOrPath.empty()) {
        logError("FileUtils: empty file name");
        return true;
    }
    if (hasDotDotSegment(nameOrPath)) {
        logError("FileUtils: '%s' refused: '..' is not allowed in file names", nameOrPath.c_str());
        return true;
    }
    return false;
}

int FileUtils::openResolved(const std::string& nameOrPath, std::string& path, struct stat& st) const
{
    path.clear();
    if (refusedName(nameOrPath)) {
        return -1;
    }
    if (nameOrPath[0] == '/') {
        std::string candidate = normalizeFile(nameOrPath);
        // Nothing outside the roots is opened at all; a path that only looks
        // outside may still lead in through a link. What is opened is
        // checked where its links really lead; a missing file by its name.
        const bool mayBeInside = isLexicallyInsideRoots(candidate) || isInsideRoots(candidate);
        const int fd = mayBeInside ? openRegular(candidate, st) : -1;
        const bool inside =
            mayBeInside && (fd >= 0 ? isUnderRealRoots(realPathOfOpenFile(fd, candidate)) : isInsideRoots(candidate));
        if (!inside) {
            if (fd >= 0) {
                ::close(fd);
            }
            logError("FileUtils: '%s' refused: outside the resource root and the writable directory",
                     nameOrPath.c_str());
            return -1;
        }
        path = std::move(candidate);
        return fd;
    }
    for (const std::string& sub : _searchPaths) {
        std::string candidate = _resourceRoot + sub + nameOrPath;
        const int fd = openRegular(candidate, st);
        if (fd < 0) {
            continue;
        }
        if (!isUnderRealRoots(realPathOfOpenFile(fd, candidate))) {
            ::close(fd);
            logError("FileUtils: '%s' refused: it links outside the resource root and the writable directory",
                     nameOrPath.c_str());
            return -1;
        }
        path = std::move(candidate);
        return fd;
    }
    path = _resourceRoot + nameOrPath;
    return -1;
}

std::string FileUtils::resolve(const std::string& nameOrPath, bool& exists) const
{
    exists = false;
    if (!_source) {
        // One open per candidate: it answers whether the file is there, is
        // a regular file and where its links lead, all at once.
        std::string path;
        struct stat st {};
        const int fd = openResolved(nameOrPath, path, st);
        if (fd >= 0) {
            exists = true;
            ::close(fd);
        }
        return path;
    }
    if (refusedName(nameOrPath)) {
        return {};
    }
    if (nameOrPath[0] == '/') {
        std::string path = normalizeFile(nameOrPath);
        if (!isInsideRoots(path)) {
            logError("FileUtils: '%s' refused: outside the resource root and the writable directory",
                     nameOrPath.c_str());
            return {};
        }
        exists = isResourceFile(path);
        return path;
    }
    for (const std::string& sub : _searchPaths) {
        std::string candidate = _resourceRoot + sub + nameOrPath;
        if (isResourceFile(candidate)) {
            if (!isInsideRoots(candidate)) {
                logError("FileUtils: '%s' refused: it links outside the resource root and the writable directory",
                         nameOrPath.c_str());
                return {};
            }
            exists = true;
            return candidate;
        }
    }
    return _resourceRoot + nameOrPath;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    bool exists = false;
    std::string path = resolve(name, exists);
    return exists ? path : std::string();
}

bool FileUtils::isFileExist(const std::string& nameOrPath) const
{
    bool exists = false;
    resolve(nameOrPath, exists);
    return exists;
}

std::string FileUtils::getWritablePath() const
{
    if (_writablePath.empty()) {
        _writablePath = defaultWritablePath();
    }
    if (!_writableReady) {
        std::error_code ec;
        fs::create_directories(_writablePath, ec);
        if (ec) {
            logError("FileUtils: cannot create the writable directory '%s': %s", _writablePath.c_str(),
                     ec.message().c_str());
        } else {
            _writableReady = true;
            _realWritablePath.clear();  // resolved again now that it exists
            ++_lookupGeneration;
        }
    }
    return _writablePath;
}

std::string FileUtils::defaultWritableFolder()
{
    return defaultWritablePath();
}

void FileUtils::setWritablePath(const std::string& folder)
{
    _writablePath = folder.empty() ? std::string() : normalizeFolder(folder);
    _realWritablePath.clear();
    _writableReady = false;
    ++_lookupGeneration;
}

bool FileUtils::getContents(const std::string& nameOrPath, std::string& out) const
{
    return getContents(nameOrPath, out, kDefaultMaxFileBytes);
}

bool FileUtils::getContents(const std::string& nameOrPath, std::string& out, std::size_t maxBytes) const
{
    std::string path;
    return getContents(nameOrPath, out, maxBytes, path);
}

bool FileUtils::getContents(const std::string& nameOrPath, std::string& out, std::size_t maxBytes,
                            std::string& path) const
{
    return readContentsLoggingMissing(nameOrPath, out, maxBytes, path, nullptr);
}

bool FileUtils::readContentsLoggingMissing(const std::string& nameOrPath, std::string& out, std::size_t maxBytes,
                                           std::string& path, struct stat* status) const
{
    const ReadResult result = readContents(nameOrPath, out, maxBytes, path, status);
    if (result == ReadResult::NotFound) {
        logError("FileUtils: cannot read '%s': no such file", nameOrPath.c_str());
    }
    return result == ReadResult::Read;
}

FileUtils::ReadResult FileUtils::readContents(const std::string& nameOrPath, std::string& out, std::size_t maxBytes,
                                              std::string& path, struct stat* status) const
{
    out.clear();
    if (status) {
        *status = {};
    }
    if (!_source) {
        // The descriptor that found the file reads it: one open per file.
        struct stat st {};
        const int fd = openResolved(nameOrPath, path, st);
        if (path.empty()) {
            return ReadResult::Failed;
        }
        if (fd < 0) {
            return ReadResult::NotFound;
        }
        if (!readOpenFile(fd, st, path, out, maxBytes)) {
            return ReadResult::Failed;
        }
        if (status) {
            *status = st;
        }
        return ReadResult::Read;
    }
    bool exists = false;
    path = resolve(nameOrPath, exists);
    if (path.empty()) {
        return ReadResult::Failed;
    }
    if (!exists) {
        return ReadResult::NotFound;
    }
    return readFile(path, out, maxBytes) ? ReadResult::Read : ReadResult::Failed;
}

bool FileUtils::readFile(const std::string& absolutePath, std::string& out, std::size_t maxBytes)
{
    out.clear();
    bool fromSource = false;
    const bool read = shared().readFromSource(absolutePath, out, maxBytes, fromSource);
    if (fromSource) {
        return read;
    }
    const int fd = openForReading(absolutePath);
    if (fd < 0) {
        logError("FileUtils: cannot read '%s': %s", absolutePath.c_str(), std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        logError("FileUtils: cannot read '%s': not a regular file", absolutePath.c_str());
        ::close(fd);
        return false;
    }
    return readOpenFile(fd, st, absolutePath, out, maxBytes);
}

namespace {

// Where the system can open a path beneath a folder in one call (Linux 5.6
// and later; the call is asked for by number, as the C library may not
// wrap it).
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH) && defined(O_PATH)
#define RAVEL_OPENS_BENEATH 1
#else
#define RAVEL_OPENS_BENEATH 0
#endif

// The resource root opened once as a folder, kept while the lookup rules
// stay the same, so a resource is opened beneath it by its short name.
struct RootFolder {
    std::string path;
    std::uint64_t generation = 0;
    int fd = -1;
};

int rootFolderFd(const std::string& root, std::uint64_t generation)
{
#if RAVEL_OPENS_BENEATH
    static RootFolder folder;
    if (folder.fd >= 0 && folder.generation == generation && folder.path == root) {
        return folder.fd;
    }
    if (folder.fd >= 0) {
        ::close(folder.fd);
    }
    folder.fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    folder.path = root;
    folder.generation = generation;
    return folder.fd;
#else
    (void)root;
    (void)generation;
    return -1;
#endif
}

enum class Beneath { Opened, NotHere, Unsure };

// The regular file `relative` beneath the folder, opened by one call that
// refuses to leave the folder through links, so no look at where it led
// is needed afterwards. NotHere where the general lookup would try the
// next search path too (nothing there, or not a regular file); Unsure for
// anything else (a link out of the folder, no permission, a system without
// the call), which the general lookup then judges and logs.
Beneath openRegularBeneath(int folderFd, const std::string& relative, struct stat& st, int& fd)
{
#if RAVEL_OPENS_BENEATH
    struct open_how how {};
    how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    fd = static_cast<int>(::syscall(SYS_openat2, folderFd, relative.c_str(), &how, sizeof how));
    if (fd < 0) {
        return errno == ENOENT ? Beneath::NotHere : Beneath::Unsure;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        return Beneath::NotHere;
    }
    return Beneath::Opened;
#else
    (void)folderFd;
    (void)relative;
    (void)st;
    fd = -1;
    return Beneath::Unsure;
#endif
}

} // namespace

bool FileUtils::getContentsWithStatus(const std::string& nameOrPath, std::string& out, std::size_t maxBytes,
                                      std::string& path, struct stat& st) const
{
    st = {};
    const bool plainName = !_source && !nameOrPath.empty() && nameOrPath[0] != '/' && !hasDotDotSegment(nameOrPath);
    const int folderFd = plainName ? rootFolderFd(_resourceRoot, _lookupGeneration) : -1;
    if (folderFd >= 0) {
        for (const std::string& sub : _searchPaths) {
            int fd = -1;
            const Beneath found = openRegularBeneath(folderFd, sub + nameOrPath, st, fd);
            if (found == Beneath::Opened) {
                out.clear();
                path = _resourceRoot + sub + nameOrPath;
                return readOpenFile(fd, st, path, out, maxBytes);
            }
            if (found == Beneath::Unsure) {
                break;
            }
        }
    }
    // Everything the short way does not open (missing files, names outside
    // the root, links, the resource source) is judged and logged as always.
    return readContentsLoggingMissing(nameOrPath, out, maxBytes, path, &st);
}

bool FileUtils::writeFileAtomically(const std::string& absolutePath, const std::string& bytes)
{
    const char* target = absolutePath.c_str();
    if (absolutePath.empty() || absolutePath[0] != '/' || absolutePath.back() == '/') {
        logError("FileUtils: cannot write '%s': an absolute file path is needed", target);
        return false;
    }
    const std::size_t slash = absolutePath.rfind('/');
    const std::string folder = slash == 0 ? "/" : absolutePath.substr(0, slash);
    const std::string base = absolutePath.substr(slash + 1);

    std::string temporary = folder + (folder == "/" ? "" : "/") + "." + base + ".tmp-XXXXXX";
    const int fd = ::mkstemp(&temporary[0]);
    if (fd < 0) {
        logError("FileUtils: cannot write '%s': no temporary file in its folder: %s", target, std::strerror(errno));
        return false;
    }

    auto failWith = [&](const char* what, int error, bool fdOpen) {
        if (fdOpen) {
            ::close(fd);
        }
        ::unlink(temporary.c_str());
        if (error != 0) {
            logError("FileUtils: cannot write '%s': %s: %s; the old file is unchanged", target, what,
                     std::strerror(error));
        } else {
            logError("FileUtils: cannot write '%s': %s; the old file is unchanged", target, what);
        }
        return false;
    };

    // mkstemp makes the file private; saves are ordinary user files.
    ::fchmod(fd, 0644);
    if (!writeAll(fd, bytes)) {
        return failWith("write failed", errno, true);
    }
    if (::fsync(fd) != 0) {
        return failWith("fsync failed", errno, true);
    }
    if (::close(fd) != 0) {
        return failWith("close failed", errno, false);
    }
    if (writeFaultHook() && !writeFaultHook()(temporary)) {
        return failWith("interrupted before the rename", 0, false);
    }
    killAtRenameIfAsked(true);
    if (::rename(temporary.c_str(), target) != 0) {
        return failWith("rename failed", errno, false);
    }
    killAtRenameIfAsked(false);

    // The rename is only durable once the folder entry is on disk too. The
    // new content is in place whatever happens here, so a failed folder
    // sync is logged but the write counts as done: reporting it as failed
    // would have the caller write again what is already there.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        logError("FileUtils: wrote '%s' but cannot open its folder to sync it: %s", target, std::strerror(errno));
        return true;
    }
    const int syncResult = folderSyncFault() != 0 ? -1 : ::fsync(dirFd);
    const int syncError = folderSyncFault() != 0 ? folderSyncFault() : errno;
    ::close(dirFd);
    if (syncResult != 0 && syncError != EINVAL) {
        logError("FileUtils: wrote '%s' but syncing its folder failed: %s", target, std::strerror(syncError));
    }
    return true;
}

void FileUtils::setWriteFaultHookForTesting(WriteFaultHook hook)
{
    writeFaultHook() = std::move(hook);
}

void FileUtils::failFolderSyncForTesting(int error)
{
    folderSyncFault() = error;
}

void FileUtils::failNthWriteForTesting(int n, bool andEveryLater)
{
    if (n <= 0) {
        writeFaultHook() = nullptr;
        return;
    }
    auto count = std::make_shared<int>(0);
    writeFaultHook() = [count, n, andEveryLater](const std::string&) {
        ++*count;
        return andEveryLater ? *count < n : *count != n;
    };
}

std::string FileUtils::keepDamagedFile(const std::string& path, DamagedFileAction action)
{
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string target = path + ".bad" + (attempt == 1 ? std::string() : std::to_string(attempt));
        std::error_code ec;
        if (fs::exists(fs::symlink_status(target, ec))) {
            continue;
        }
        if (action == DamagedFileAction::Move) {
            fs::rename(path, target, ec);
        } else {
            fs::copy_file(path, target, ec);
        }
        if (ec) {
            logError("FileUtils: cannot keep the damaged file %s aside: %s", path.c_str(), ec.message().c_str());
            return {};
        }
        return target;
    }
    logError("FileUtils: no free name to keep the damaged file %s", path.c_str());
    return {};
}

int FileUtils::removeStaleTemporaryFiles(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return 0;
    }
    int removed = 0;
    const std::string prefix = withTrailingSlash(folder);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTemporarySaveName(name)) {
            continue;
        }
        const std::string path = prefix + name;
        struct stat st {};
        // lstat: a link with that name is removed, never followed.
        if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
            continue;
        }
        if (::unlink(path.c_str()) == 0) {
            ++removed;
            log("FileUtils: removed %s, left by a save that was interrupted", path.c_str());
        }
    }
    ::closedir(dir);
    return removed;
}

} // namespace engine
