/*
 * Maps a file read-only and keeps the address and length as one pair, either both set or null and
 * 0. Opening, move assignment and destruction go through unmap, so an object holds at most one
 * mapping.
 */
#include "engine/platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace engine {

MappedFile::~MappedFile()
{
    unmap();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    // Without this test, self-assignment would unmap the file and lose it.
    if (this != &other) {
        unmap();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
    }
    return *this;
}

bool MappedFile::open(const std::string& path)
{
    unmap();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    void* data = MAP_FAILED;
    // mmap rejects a length of 0, so an empty file ends up as a failure here.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        data = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    // The mapping stays valid without the descriptor.
    ::close(fd);
    if (data == MAP_FAILED) return false;
    _data = data;
    _size = static_cast<std::size_t>(st.st_size);
    return true;
}

void MappedFile::unmap()
{
    if (_data) ::munmap(_data, _size);
    _data = nullptr;
    _size = 0;
}

} // namespace engine
