#pragma once
// A whole file mapped read-only into memory. Readers that seek about a large
// file (a font's glyph tables) then cost no system call per access, and only
// the pages they touch are loaded.
#include <cstddef>
#include <string>

namespace engine {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the regular file at `path`; false (mapping nothing) when it cannot
    // be opened, is not a regular file, is empty or cannot be mapped.
    bool open(const std::string& path);

    const void* data() const { return _data; }
    std::size_t size() const { return _size; }
    bool isOpen() const { return _data != nullptr; }

private:
    void unmap();

    void* _data = nullptr;
    std::size_t _size = 0;
};

} // namespace engine
