/*
 * Gives the checks cached access to the property lists of one folder and reports faults in them as
 * they turn up. A list is parsed on first request and then served from memory; a failed one is
 * remembered too, so several checks can ask for the same file without repeating its problem. The
 * static helpers read ids, texts and numbers from the dictionaries.
 */
#include "ResourcePack.h"

#include "data/TextNumber.h"
#include "engine/base/Log.h"
#include "engine/formats/Plist.h"

#include <filesystem>
#include <fstream>
#include <sstream>

ResourcePack::ResourcePack(std::string root, LintReport& report) : _root(std::move(root)), _report(report)
{
    // Loaders resolve relative names against the resource root, so the pack is
    // always addressed by absolute paths.
    if (!_root.empty()) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(_root, ec);
        if (!ec) {
            _root = absolute.lexically_normal().string();
        }
    }
    // pathOf simply joins the root and the name, so the root has to end in a slash. An empty root
    // stays empty and leaves names relative.
    if (!_root.empty() && _root.back() != '/') {
        _root += '/';
    }
}

std::string ResourcePack::pathOf(const std::string& name) const
{
    return _root + name;
}

bool ResourcePack::exists(const std::string& name) const
{
    std::error_code ec;
    return std::filesystem::is_regular_file(pathOf(name), ec);
}

bool ResourcePack::readBytes(const std::string& name, std::string& out) const
{
    std::ifstream in(pathOf(name), std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

const engine::Dictionary* ResourcePack::catalogue(const std::string& name)
{
    // Entries are not removed from _loaded, so the returned pointer stays good as long as the pack
    // lives.
    if (auto found = _loaded.find(name); found != _loaded.end()) {
        return found->second.get();
    }
    if (_failed.count(name)) {
        return nullptr;
    }
    _report.checkedFile();
    std::ifstream in(pathOf(name), std::ios::binary);
    if (!in) {
        _failed.insert(name);
        _report.content(name, "file is missing");
        return nullptr;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();

    // The parser explains what is wrong through the log; keep its words.
    std::string why;
    // The sink captures a local string, so the previous one must be back before this function
    // returns. Each line replaces the last, so the message quotes the final one.
    engine::LogSink previous = engine::setLogSink([&why](const std::string& line) { why = line; });
    engine::Dictionary* root = engine::plist::parseDictionary(bytes.str(), name);
    engine::setLogSink(previous);
    if (!root) {
        _failed.insert(name);
        _report.content(name, "not a property list with a top-level dictionary (" + why + ")");
        return nullptr;
    }
    _loaded.emplace(name, engine::RefPtr<engine::Dictionary>(root));
    return root;
}

std::set<int> ResourcePack::ids(const std::string& name)
{
    std::set<int> out;
    const engine::Dictionary* root = catalogue(name);
    if (!root) {
        return out;
    }
    // True only on the first call for this file. Bad keys are left out on later calls as well, but
    // are reported once.
    const bool report = _keysChecked.insert(name).second;
    for (const auto& [key, value] : *root) {
        if (!isCanonicalId(key)) {
            if (!report) {
                continue;
            }
            _report.content(name, "key \"" + key + "\" is not the decimal text of an id");
            continue;
        }
        out.insert(leadingInt(key));
    }
    return out;
}

bool ResourcePack::isCanonicalId(const std::string& key)
{
    // Writing the number back must give the same text: "007" fails because to_string writes no
    // leading zeros, and "12a" because it writes no letters.
    return !key.empty() && key == std::to_string(leadingInt(key));
}

const std::string& ResourcePack::text(const engine::Dictionary* entry, const std::string& key)
{
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string empty;
    return entry ? entry->valueForKey(key)->getString() : empty;
}

int ResourcePack::number(const engine::Dictionary* entry, const std::string& key)
{
    return leadingInt(text(entry, key));
}
