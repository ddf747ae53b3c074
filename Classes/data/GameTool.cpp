/*
 * Reads property lists, keeps the writable copies of save files and supplies naming, text, random
 * and date helpers. Read-only data goes from a resource name through FileUtils to the plist
 * parser. Save data is looked for in the writable directory first and otherwise comes from the
 * resource, which is then copied there. The random helpers draw from the process-wide lrand48
 * sequence, which creating the single instance seeds unless seedRandomGenerator ran before. A host
 * that wants a repeatable run must therefore seed before the first draw.
 */
#include "data/GameTool.h"

#include "app/JavaNames.h"

#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/formats/Plist.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>


GameTool* GameTool::sharedGameTool()
{
    static GameTool tool;
    return &tool;
}

namespace {
// Kept outside the class object because seedRandomGenerator is static and may run before the tool
// exists; the constructor reads it to decide whether a seed is still needed.
bool randomGeneratorSeeded = false;
} // namespace

void GameTool::seedRandomGenerator(long seed)
{
    // This resets the state behind every lrand48 call in the process, so seeding again in mid-run
    // restarts the sequence.
    srand48(seed);
    randomGeneratorSeeded = true;
}

GameTool::GameTool()
{
    if (!randomGeneratorSeeded) {
        seedRandomGenerator(static_cast<long>(std::time(nullptr)));
    }
}

engine::RefPtr<engine::Dictionary> GameTool::getDataWithPlist(const std::string& name)
{
    // Found, checked and read in one go; FileUtils says why when it cannot.
    std::string fullPath;
    std::string bytes;
    if (!engine::FileUtils::shared().getContents(name, bytes, engine::plist::kMaxDocumentBytes, fullPath)) {
        engine::logError("GameTool: resource %s cannot be read", name.c_str());
        return {};
    }
    // The bytes are moved because nothing needs them after the parse. A document that does not
    // parse gives a null handle, just as an unreadable one does.
    return engine::RefPtr<engine::Dictionary>(engine::plist::parseDictionary(std::move(bytes), fullPath));
}

std::string GameTool::writablePathFor(const std::string& name)
{
    // The name is appended as it is, so the writable path has to end in its own separator.
    return engine::FileUtils::shared().getWritablePath() + name;
}

engine::Dictionary* GameTool::getWritableData(const std::string& name)
{
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string path = writablePathFor(name);
    if (files.isFileExist(path)) {
        std::string saved;
        // A failed read, a file above the size limit and a failed parse all end as null here, so
        // the three cases share the damaged-file path below.
        engine::Dictionary* parsed = files.getContents(path, saved, engine::plist::kMaxDocumentBytes)
            ? engine::plist::parseDictionary(std::move(saved), path)
            : nullptr;
        if (parsed) {
            return parsed;
        }
        // Keep the damaged copy instead of overwriting it: whatever progress
        // it holds can still be recovered by hand.
        const std::string keptAs = engine::FileUtils::keepDamagedFile(path, engine::FileUtils::DamagedFileAction::Move);
        if (keptAs.empty()) {
            // Without a kept copy the method stops here, because going on would write the resource
            // copy over the damaged save.
            return nullptr;
        }
        engine::logError("GameTool: save file %s cannot be read; kept it as %s and started again from the resource copy",
                         path.c_str(), keptAs.c_str());
    }

    const std::string resourcePath = files.fullPathForFilename(name);
    std::string bytes;
    if (resourcePath.empty() || !files.getContents(resourcePath, bytes)) {
        engine::logError("GameTool: %s exists neither in the writable directory nor among the resources",
                         name.c_str());
        return nullptr;
    }
    // Parsed before anything is written, so a resource that does not parse never becomes a save
    // file. The bytes are not moved, since the same text is written out below.
    engine::Dictionary* initial = engine::plist::parseDictionary(bytes, resourcePath);
    if (!initial) {
        return nullptr;
    }
    // Byte for byte, so the first copy is exactly the shipped starting state.
    if (!engine::FileUtils::writeFileAtomically(path, bytes)) {
        // A failed write is only logged: the caller still gets the starting data, and a later call
        // tries the copy again while the file is absent.
        engine::logError("GameTool: cannot make the writable copy %s", path.c_str());
    }
    return initial;
}

std::string GameTool::getMapUrlWithMapLayerId(int layerId) const
{
    // These two ids share the first stage's files and must be handled before the range check,
    // which would reject them as map 6.
    if (layerId == 601 || layerId == 602) {
        return "stage1_1";
    }
    // The hundreds give the map and the remainder the stage: 203 becomes map 2, stage 3 and so
    // "stage2_3", while 205 and 300 fall outside stages 1 to 4 and give the empty text.
    const int map = layerId / 100;
    const int stage = layerId % 100;
    if (map < 1 || map > 5 || stage < 1 || stage > 4) {
        return {};
    }
    return "stage" + std::to_string(map) + "_" + std::to_string(stage);
}

std::string GameTool::getBulletUrlWithGunType(int gunId, int /*gunType*/) const
{
    return (gunId == 3000 || gunId == 3001) ? "huojiandan.png" : "bullet.png";
}

engine::Rect GameTool::getPositionInImage(const std::string& file, const std::string& name,
                                          const std::string& key)
{
    engine::RefPtr<engine::Dictionary> root = getDataWithPlist(file);
    // Both pointers are borrowed from the tree that root keeps alive, so root has to outlive the
    // reads below. A gap at any level leaves entry null, which lets one check cover them all.
    engine::Dictionary* group = root ? root->dictionaryForKey(name) : nullptr;
    engine::Dictionary* entry = group ? group->dictionaryForKey(key) : nullptr;
    if (!entry) {
        engine::logError("GameTool: %s has no entry %s/%s", file.c_str(), name.c_str(), key.c_str());
        return {};
    }
    return engine::Rect(static_cast<float>(entry->valueForKey("x")->intValue()),
                        static_cast<float>(entry->valueForKey("y")->intValue()),
                        static_cast<float>(entry->valueForKey("width")->intValue()),
                        static_cast<float>(entry->valueForKey("height")->intValue()));
}

int GameTool::getUserDirection(int value, bool flag) const
{
    if (value == 30000) {
        return 0;
    }
    return flag ? 1 : -1;
}

engine::Array* GameTool::StringSplit(const char* text, char separator)
{
    engine::Array* pieces = engine::Array::create();
    if (!text) {
        return pieces;
    }
    std::string current;
    for (const char* p = text;; ++p) {
        // The terminator counts as a separator too, so the last piece is added before the loop
        // ends.
        if (*p == separator || *p == '\0') {
            if (!current.empty()) {
                pieces->addObject(engine::String::create(current));
                current.clear();
            }
            if (*p == '\0') {
                break;
            }
        } else {
            current.push_back(*p);
        }
    }
    return pieces;
}

std::vector<std::string> GameTool::splitStr(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    // An empty separator would match at start without moving it on, and the loop below would never
    // end, so the whole text is returned as one piece.
    if (separator.empty()) {
        if (!text.empty()) {
            pieces.push_back(text);
        }
        return pieces;
    }
    // Sized once: the catalogues split every stage's enemy list and every
    // skill's buffs at each load, and growing the list piece by piece cost
    // more than the split.
    if (separator.size() == 1) {
        pieces.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), separator[0])) + 1);
    }
    std::size_t start = 0;
    // With "a,,b," the matches at 1, 2 and 4 give a, nothing and b; start then equals the size, so
    // no tail is added.
    for (std::size_t found; (found = text.find(separator, start)) != std::string::npos;
         start = found + separator.size()) {
        if (found > start) {
            pieces.emplace_back(text, start, found - start);
        }
    }
    if (start < text.size()) {
        pieces.emplace_back(text, start);
    }
    return pieces;
}

int GameTool::randomBetweenInt(int high, int low)
{
    if (high <= low) {
        engine::logError("GameTool: randomBetweenInt(%d, %d) has no value to give; returning %d", high, low, low);
        return low;
    }
    // Widened before subtracting because the difference can exceed an int: 2000000000 and
    // -2000000000 are 4000000000 apart. For high 5 and low 2 the span is 3, giving 2, 3 or 4.
    const long long span = static_cast<long long>(high) - low;
    return static_cast<int>(low + lrand48() % span);
}

engine::Array* GameTool::randomBetweenArray(int high, int low, int count)
{
    engine::Array* values = engine::Array::create();
    if (high <= low) {
        engine::logError("GameTool: randomBetweenArray(%d, %d, %d): empty range", high, low, count);
        return values;
    }
    const long long span = static_cast<long long>(high) - low;
    if (count > span) {
        // Drawing until `count` distinct values appear would never end.
        engine::logError("GameTool: randomBetweenArray(%d, %d, %d) asks for more distinct values than the range "
                         "holds; returning the whole range shuffled",
                         high, low, count);
        std::vector<int> all;
        for (long long v = low; v < high; ++v) {
            all.push_back(static_cast<int>(v));
        }
        // Fisher-Yates shuffle: each step swaps the last unsettled place with a random one at or
        // before it, so no value is lost or repeated.
        for (std::size_t i = all.size(); i > 1; --i) {
            std::swap(all[i - 1], all[static_cast<std::size_t>(lrand48()) % i]);
        }
        for (int v : all) {
            values->addObject(engine::Integer::create(v));
        }
        return values;
    }
    // The first value is drawn before count is looked at, which is why a count of zero or less
    // still gives one.
    std::vector<int> drawn{randomBetweenInt(high, low)};
    // Repeats are thrown away and drawn again. This ends because count is at most the span here,
    // but it takes more draws the closer the two are.
    while (static_cast<int>(drawn.size()) < count) {
        const int v = randomBetweenInt(high, low);
        if (std::find(drawn.begin(), drawn.end(), v) == drawn.end()) {
            drawn.push_back(v);
        }
    }
    for (int v : drawn) {
        values->addObject(engine::Integer::create(v));
    }
    return values;
}

std::string GameTool::formatDate(const std::tm& date)
{
    char text[32];
    // std::tm counts years from 1900 and months from 0, so the fields 114, 2 and 9 become
    // 2014-03-09.
    std::snprintf(text, sizeof text, "%d-%02d-%02d", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
    return text;
}

std::string GameTool::get_data_now() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return formatDate(local);
}

void GameTool::andriodCallBackFunction()
{
    // The Java side owns the dialog; a confirmed exit comes back through the
    // exit callback.
    engine::JavaBridge::callStatic(JavaNames::kActivityClass, JavaNames::kExitDialogMethod,
                                   JavaNames::kExitDialogSignature,
                                   {JavaNames::kExitDialogTitle, JavaNames::kExitDialogQuestion});
}
