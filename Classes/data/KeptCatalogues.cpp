#include "data/KeptCatalogues.h"

#include "engine/formats/Plist.h"
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <unordered_map>
#include <utility>

namespace keptcatalogues {
namespace {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

struct KeptFile {
    std::string path;
    FileIdentity identity;
    std::shared_ptr<const engine::plist::Document> document;
};

struct Kept {
    std::uint64_t generation = 0;
    std::unordered_map<std::string, KeptFile> byName;
};

Kept& kept()
{
    static Kept store;
    return store;
}

bool identify(const struct stat& st, FileIdentity& identity)
{
    if (!S_ISREG(st.st_mode)) {
        return false;
    }
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modified = st.st_mtim;
    identity.changed = st.st_ctim;
    return true;
}

bool identify(const std::string& path, FileIdentity& identity)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && identify(st, identity);
}

// File times tick coarsely (a few milliseconds): a file written in the same
// tick as it was read could change again without its times moving. Only a
// file left alone for a while is trusted to keep its identity.
bool settled(const FileIdentity& identity)
{
    constexpr std::time_t kSettledSeconds = 2;
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return false;
    }
    const std::time_t latest = std::max(identity.modified.tv_sec, identity.changed.tv_sec);
    return latest + kSettledSeconds < now.tv_sec;
}

} // namespace

std::shared_ptr<const engine::plist::Document> dictionary(const std::string& name, bool& readable)
{
    readable = true;
    engine::FileUtils& files = engine::FileUtils::shared();
    Kept& store = kept();
    if (store.generation != files.lookupGeneration()) {
        store.byName.clear();
        store.generation = files.lookupGeneration();
    }
    const auto found = store.byName.find(name);
    if (found != store.byName.end()) {
        FileIdentity now;
        const KeptFile& file = found->second;
        if (identify(file.path, now) && now == file.identity) {
            return file.document;
        }
        store.byName.erase(found);
    }
    std::string path;
    std::string bytes;
    struct stat read {};
    if (!files.getContentsWithStatus(name, bytes, engine::plist::kMaxDocumentBytes, path, read)) {
        readable = false;
        return nullptr;
    }
    const std::size_t size = bytes.size();
    auto document = std::make_shared<engine::plist::Document>();
    if (!document->loadDictionary(std::move(bytes), path)) {
        return nullptr;
    }
    // Identified as the file stood when it was opened. Only a settled file
    // is kept, so a change made while it was read gives it times unlike
    // the kept ones, and the next load reads it again.
    FileIdentity identity;
    if (identify(read, identity) && static_cast<std::size_t>(identity.size) == size && settled(identity)) {
        store.byName[name] = KeptFile{path, identity, document};
    }
    return document;
}

} // namespace keptcatalogues
