/*
 * Serves files from one disk folder by joining the stored folder and the given name. The
 * constructor makes the folder absolute once, so later changes of working directory do not matter
 * when that succeeds. A read either delivers the whole file within the limit or leaves the output
 * empty with a reason.
 */
#include "engine/platform/ResourceSource.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

DirectoryResourceSource::DirectoryResourceSource(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    _folder = (ec ? std::filesystem::path(folder) : absolute).lexically_normal().string();
    // Names are appended directly, so the slash must be there: "/data" and "a.png" have to give
    // "/data/a.png".
    if (_folder.empty() || _folder.back() != '/') _folder += '/';
}

bool DirectoryResourceSource::isFile(const std::string& name) const
{
    struct stat st {};
    return ::stat((_folder + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryResourceSource::read(const std::string& name, std::string& out, std::size_t maxBytes,
                                   std::string& error) const
{
    out.clear();
    const std::string path = _folder + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        error = "not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = std::to_string(st.st_size) + " bytes is more than the limit of " + std::to_string(maxBytes);
        ok = false;
    }
    char buffer[65536];
    // The limit is checked again on each block because the file may grow after fstat. A read
    // interrupted by a signal is repeated and loses nothing.
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ok = false;
        } else if (out.size() + static_cast<std::size_t>(got) > maxBytes) {
            error = "more than the limit of " + std::to_string(maxBytes) + " bytes";
            ok = false;
        } else {
            out.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

} // namespace engine
