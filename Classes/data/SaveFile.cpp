#include "data/SaveFile.h"

#include "data/GameTool.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "engine/formats/Plist.h"
#include "engine/formats/UserDefaults.h"
#include "engine/platform/FileUtils.h"

#include <deque>
#include <filesystem>
#include <map>

namespace savefile {

namespace {

// A whole file as it must reach the disk: its text is taken when the change
// is made, so a later change to the same file cannot overtake a change to
// another file made in between.
struct PendingWrite {
    std::string fileName;
    std::string path;
    std::string text;
};

struct Store {
    std::map<std::string, engine::RefPtr<engine::Dictionary>> held;  // by absolute path
    std::deque<PendingWrite> pending;
    std::map<std::string, std::string> written;  // by absolute path: the text this process last put there
    FailureListener onFailure;
};

// Never destroyed: the last chance to write (the application object's
// destructor) may come during the static destruction at exit.
Store& store()
{
    static Store* s = new Store;
    return *s;
}

void reportFailure(const std::string& fileName)
{
    if (store().onFailure) {
        store().onFailure(fileName);
    }
}

// True when the file already holds the text. Rewriting the same bytes would
// cost a new file and two syncs and change nothing on disk. Only a text this
// process wrote there last is looked for, and the file is read back to make
// sure nothing has removed or changed it since.
bool alreadyOnDisk(const PendingWrite& write)
{
    const auto known = store().written.find(write.path);
    if (known == store().written.end() || known->second != write.text) {
        return false;
    }
    std::error_code ec;
    if (std::filesystem::file_size(write.path, ec) != write.text.size() || ec) {
        return false;
    }
    std::string onDisk;
    return engine::FileUtils::readFile(write.path, onDisk, write.text.size()) && onDisk == write.text;
}

bool writeOne(const PendingWrite& write)
{
    if (alreadyOnDisk(write)) {
        return true;
    }
    // A save folder removed while the game runs is made again rather than
    // losing everything from then on.
    const std::filesystem::path folder = std::filesystem::path(write.path).parent_path();
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
    }
    store().written.erase(write.path);
    if (!engine::FileUtils::writeFileAtomically(write.path, write.text)) {
        return false;
    }
    store().written[write.path] = write.text;
    return true;
}

// Queues the file's text as it is now and writes the queue in order.
bool saveDocument(const std::string& fileName, engine::Dictionary* root)
{
    const std::string path = GameTool::writablePathFor(fileName);
    std::string text = engine::plist::serialize(root);
    if (text.empty()) {
        engine::logError("save: %s cannot be written (the value cannot be stored in a property list)",
                         path.c_str());
        reportFailure(fileName);
        return false;
    }
    return writeInOrder(fileName, path, std::move(text));
}

// The held dictionary of a file, or on first use the one `load` gives,
// held from then on; a file that cannot be had is not held.
engine::Dictionary* heldOrLoaded(const std::string& fileName, const std::function<engine::Dictionary*()>& load)
{
    const std::string path = GameTool::writablePathFor(fileName);
    auto& held = store().held;
    const auto known = held.find(path);
    if (known != held.end()) {
        return known->second.get();
    }
    engine::Dictionary* loaded = load();
    if (loaded) {
        held.emplace(path, engine::RefPtr<engine::Dictionary>(loaded));
    }
    return loaded;
}

} // namespace

bool writeInOrder(const std::string& fileName, const std::string& absolutePath, std::string text)
{
    std::deque<PendingWrite>& pending = store().pending;
    // Only the newest text of a file counts when nothing else lies between.
    if (!pending.empty() && pending.back().path == absolutePath) {
        pending.back().text = std::move(text);
    } else {
        pending.push_back({fileName, absolutePath, std::move(text)});
    }
    return writePending();
}

void routeUserDefaults()
{
    engine::UserDefaults::shared().setWriter([](const std::string& absolutePath, const std::string& text) {
        return writeInOrder("UserDefault.plist", absolutePath, text);
    });
}

engine::Dictionary* document(const std::string& fileName)
{
    return heldOrLoaded(fileName, [&fileName] { return GameTool::sharedGameTool()->getWritableData(fileName); });
}

engine::Dictionary* madeDocument(const std::string& fileName)
{
    return heldOrLoaded(fileName, [&fileName]() -> engine::Dictionary* {
        const std::string path = GameTool::writablePathFor(fileName);
        return engine::FileUtils::shared().isFileExist(path) ? engine::plist::readDictionary(path) : nullptr;
    });
}

bool replaceDocument(const std::string& fileName, engine::Dictionary* root)
{
    store().held[GameTool::writablePathFor(fileName)] = engine::RefPtr<engine::Dictionary>(root);
    return saveDocument(fileName, root);
}

bool writeFlatValue(const std::string& fileName, const std::string& key, const std::string& value)
{
    engine::Dictionary* root = document(fileName);
    if (!root) {
        engine::logError("save: %s cannot be loaded; %s = %s not saved", fileName.c_str(), key.c_str(),
                         value.c_str());
        reportFailure(fileName);
        return false;
    }
    root->setObject(engine::String::create(value), key);
    return saveDocument(fileName, root);
}

bool writeEntryValues(const std::string& fileName, const std::string& entryKey,
                      const std::vector<std::pair<std::string, std::string>>& values)
{
    return writeEntriesValues(fileName, {{entryKey, values}});
}

bool writeEntriesValues(const std::string& fileName, const std::vector<std::pair<std::string, EntryValues>>& entries)
{
    engine::Dictionary* root = document(fileName);
    if (!root) {
        engine::logError("save: %s cannot be loaded; entry %s not saved", fileName.c_str(),
                         entries.empty() ? "" : entries.front().first.c_str());
        reportFailure(fileName);
        return false;
    }
    bool changed = false;
    for (const auto& [entryKey, values] : entries) {
        engine::Dictionary* entry = root->dictionaryForKey(entryKey);
        if (!entry) {
            engine::logError("save: %s has no entry %s; nothing saved", fileName.c_str(), entryKey.c_str());
            continue;
        }
        for (const auto& [key, value] : values) {
            entry->setObject(engine::String::create(value), key);
        }
        changed = true;
    }
    return changed && saveDocument(fileName, root);
}

bool writePending()
{
    std::deque<PendingWrite>& pending = store().pending;
    while (!pending.empty()) {
        if (!writeOne(pending.front())) {
            engine::logError("save: %s is kept in memory and written again with the next save (%zu waiting)",
                             pending.front().path.c_str(), pending.size());
            reportFailure(pending.front().fileName);
            return false;
        }
        pending.pop_front();
    }
    return true;
}

bool hasPendingWrites()
{
    return !store().pending.empty();
}

void setFailureListener(FailureListener listener)
{
    store().onFailure = std::move(listener);
}

void removeInterruptedSaves()
{
    engine::FileUtils::removeStaleTemporaryFiles(engine::FileUtils::shared().getWritablePath());
}

bool holdsAnyDocument()
{
    return !store().held.empty();
}

void forgetForTesting()
{
    store().held.clear();
    store().pending.clear();
    store().written.clear();
}

} // namespace savefile
