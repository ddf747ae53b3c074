#pragma once
// Where the read-only content comes from when it is not a plain folder the
// file system opens: on a phone, the APK's assets. FileUtils consults an
// installed source for every resource name under the source's root; saves
// and other absolute paths outside that root keep going to the disk.
//
// Names given to a source are relative to its root ("action/a.png"), never
// empty, absolute or holding "..": FileUtils refuses those first.
#include <cstddef>
#include <string>

namespace engine {

class ResourceSource {
public:
    virtual ~ResourceSource() = default;

    // The absolute folder the content appears under in full paths (ends in "/").
    virtual std::string root() const = 0;
    virtual bool isFile(const std::string& name) const = 0;
    // The whole file. False with `error` saying why (missing, unreadable,
    // larger than maxBytes); `out` is then empty.
    virtual bool read(const std::string& name, std::string& out, std::size_t maxBytes, std::string& error) const = 0;
};

// A folder on the disk: the desktop's Resources/ and the tests' fixtures.
class DirectoryResourceSource : public ResourceSource {
public:
    explicit DirectoryResourceSource(const std::string& folder);

    std::string root() const override { return _folder; }
    bool isFile(const std::string& name) const override;
    bool read(const std::string& name, std::string& out, std::size_t maxBytes, std::string& error) const override;

private:
    std::string _folder;
};

} // namespace engine
