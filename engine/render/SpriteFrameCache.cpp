/*
 * Loads sprite sheets from plist files and serves their frames by name. A sheet goes through path
 * lookup, the already-loaded test, parsing and picture loading, then addFramesFromSheet checks
 * each frame and registers the good ones. _frames owns one reference per name, whereas
 * _sheetFrames only records which names and frames came from which sheet, so its pointers are
 * compared with _frames before use. The cleanup methods compare reference counts with what the
 * caches hold themselves to find sheets nobody else is using.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/formats/Plist.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

// Reads the numbers of "{a,b}" or "{{a,b},{c,d}}" in order, allowing spaces
// and nothing else; `count` numbers must be present, each finite.
class GeometryText {
public:
    // Keeps a pointer into text, which must outlive the reader; the parse functions below use it
    // within a single expression.
    explicit GeometryText(const std::string& text) : _p(text.c_str()) {}

    // nested selects the four-number form, and count must agree with it (4 or 2). On failure out
    // may be partly written, so callers pass a local array and copy it only on success.
    bool numbers(float* out, int count, bool nested)
    {
        if (!expect('{')) return false;
        for (int group = 0; group < (nested ? 2 : 1); ++group) {
            if (nested && group == 1 && !expect(',')) return false;
            if (nested && !expect('{')) return false;
            for (int i = 0; i < 2; ++i) {
                if (i == 1 && !expect(',')) return false;
                if (!number(out[group * 2 + i])) return false;
            }
            if (nested && !expect('}')) return false;
        }
        if (!expect('}')) return false;
        skipSpaces();
        // The text must end here, so "{1,2}x" is refused.
        return *_p == '\0' && count == (nested ? 4 : 2);
    }

private:
    void skipSpaces()
    {
        while (*_p == ' ' || *_p == '\t') ++_p;
    }
    bool expect(char c)
    {
        skipSpaces();
        if (*_p != c) return false;
        ++_p;
        return true;
    }
    bool number(float& out)
    {
        skipSpaces();
        char* end = nullptr;
        const double v = std::strtod(_p, &end);
        // Refuses text without a number, "nan" and "inf" (which strtod accepts), overflow such as
        // 1e400, and magnitudes above ten million.
        if (end == _p || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
        _p = end;
        out = static_cast<float>(v);
        return true;
    }
    const char* _p;
};

// The order is x, y, width, height. out is left alone when the text is malformed, as it is in the
// two functions below.
bool parseRect(const std::string& text, Rect& out)
{
    float v[4];
    if (!GeometryText(text).numbers(v, 4, true)) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool parsePoint(const std::string& text, Vec2& out)
{
    float v[2];
    if (!GeometryText(text).numbers(v, 2, false)) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool parseSize(const std::string& text, Size& out)
{
    Vec2 p;
    if (!parsePoint(text, p)) return false;
    out = Size(p.x, p.y);
    return true;
}

// Keeps the slash so a name can be appended directly: "ui/hud.plist" gives "ui/", and a name
// without a folder gives an empty string.
std::string folderOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& plistName)
{
    const std::size_t dot = plistName.rfind('.');
    const std::size_t slash = plistName.rfind('/');
    // A dot counts only after the last slash: "v1.2/hud" has no extension and becomes
    // "v1.2/hud.png", while "ui/hud.plist" becomes "ui/hud.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? plistName.substr(0, dot) : plistName) + ".png";
}

// One frame description in either layout. Returns false with the reason.
bool readFrame(const Dictionary& d, Rect& rect, bool& rotated, Vec2& offset, Size& sourceSize, std::string& problem)
{
    // Optional fields start at their defaults, so a missing one is not an error. A zero source
    // size later makes SpriteFrame::create use the frame's own size.
    rotated = false;
    offset = Vec2();
    sourceSize = Size();
    // A rectangle written as text selects the first layout, where "frame" wins over "textureRect"
    // if both exist. Optional text fields may be absent there, but a malformed one refuses the
    // frame.
    const char* rectKey = d.hasKey("frame") ? "frame" : d.hasKey("textureRect") ? "textureRect" : nullptr;
    if (rectKey) {
        if (!parseRect(d.valueForKey(rectKey)->getString(), rect)) {
            problem = std::string("malformed ") + rectKey + " '" + d.valueForKey(rectKey)->getString() + "'";
            return false;
        }
        rotated = d.valueForKey(d.hasKey("rotated") ? "rotated" : "textureRotated")->boolValue();
        const char* offsetKey = d.hasKey("offset") ? "offset" : "spriteOffset";
        if (d.hasKey(offsetKey) && !parsePoint(d.valueForKey(offsetKey)->getString(), offset)) {
            problem = std::string("malformed ") + offsetKey + " '" + d.valueForKey(offsetKey)->getString() + "'";
            return false;
        }
        const char* sizeKey = d.hasKey("sourceSize") ? "sourceSize" : "spriteSourceSize";
        if (d.hasKey(sizeKey) && !parseSize(d.valueForKey(sizeKey)->getString(), sourceSize)) {
            problem = std::string("malformed ") + sizeKey + " '" + d.valueForKey(sizeKey)->getString() + "'";
            return false;
        }
    } else if (d.hasKey("width") && d.hasKey("height")) {
        // The second layout keeps each number under its own key and has no rotation, so rotated
        // stays false.
        rect = Rect(d.valueForKey("x")->floatValue(), d.valueForKey("y")->floatValue(),
                    d.valueForKey("width")->floatValue(), d.valueForKey("height")->floatValue());
        offset = Vec2(d.valueForKey("offsetX")->floatValue(), d.valueForKey("offsetY")->floatValue());
        sourceSize = Size(d.valueForKey("originalWidth")->floatValue(), d.valueForKey("originalHeight")->floatValue());
    } else {
        problem = "no frame rectangle";
        return false;
    }
    if (rect.size.width <= 0 || rect.size.height <= 0) {
        problem = "empty or negative frame size";
        return false;
    }
    // Negative source sizes appear in some older exports; they mean "same as the frame".
    sourceSize = Size(std::fabs(sourceSize.width), std::fabs(sourceSize.height));
    return true;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::shared()
{
    // Never destroyed: frames hold textures that outlive static destruction.
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return *instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName)
{
    // An empty texture name makes the other overload work out the picture from the sheet.
    return addSpriteFramesWithFile(plistName, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName)
{
    // The full path is the key for a loaded sheet, so different names that resolve to the same
    // file count as one sheet.
    const std::string path = FileUtils::shared().fullPathForFilename(plistName);
    if (path.empty()) {
        logError("SpriteFrameCache: sheet '%s' not found", plistName.c_str());
        return false;
    }
    // Tested before anything is read. A sheet already loaded keeps its first picture, even if
    // textureName differs this time.
    if (_loadedSheets.count(path)) {
        return true;  // registration is repeated for every spawn: make it free
    }
    Dictionary* sheet = plist::readDictionary(path);
    if (!sheet) {
        return false;
    }
    std::string picture = textureName;
    // Without a given name, the picture named in the sheet's metadata is used, and failing that
    // the sheet's own name with a .png extension.
    if (picture.empty()) {
        const Dictionary* metadata = sheet->dictionaryForKey("metadata");
        picture = metadata ? metadata->valueForKey("textureFileName")->getString() : std::string();
        if (picture.empty()) {
            picture = withPngExtension(plistName);
        } else {
            // Sheets name their picture relative to themselves, "../" included.
            const std::string folder = folderOf(plistName);
            if (!folder.empty() && picture[0] != '/') {
                // For "ui/hud.plist" naming "../art/hud.png", the joined "ui/../art/hud.png"
                // becomes "art/hud.png". If the result still starts with ".." or no such file
                // exists, the name is used as the sheet wrote it.
                const std::string beside = std::filesystem::path(folder + picture).lexically_normal().generic_string();
                if (beside.compare(0, 2, "..") != 0 && FileUtils::shared().isFileExist(beside)) {
                    picture = beside;
                }
            }
        }
    }
    Texture2D* texture = TextureCache::shared().addImage(picture);
    // Returning before the sheet is marked as loaded lets a later call try again.
    if (!texture) {
        logError("SpriteFrameCache: sheet '%s' has no usable picture '%s'", plistName.c_str(), picture.c_str());
        return false;
    }
    return addFramesFromSheet(*sheet, plistName, path, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, Texture2D* texture)
{
    // Comes before the loaded test, so a null texture fails even for a sheet that is already
    // registered.
    if (!texture) {
        logError("SpriteFrameCache: sheet '%s' given a null texture", plistName.c_str());
        return false;
    }
    const std::string path = FileUtils::shared().fullPathForFilename(plistName);
    if (path.empty()) {
        logError("SpriteFrameCache: sheet '%s' not found", plistName.c_str());
        return false;
    }
    if (_loadedSheets.count(path)) {
        return true;
    }
    Dictionary* sheet = plist::readDictionary(path);
    if (!sheet) {
        return false;
    }
    return addFramesFromSheet(*sheet, plistName, path, texture);
}

// Registers each valid frame and refuses bad ones singly. The result is false if any was refused,
// yet the good frames stay and the sheet counts as loaded, so a repeated call returns true without
// reading it again. A sheet without a "frames" dictionary is not marked.
bool SpriteFrameCache::addFramesFromSheet(const Dictionary& sheet, const std::string& plistName,
                                          const std::string& sheetPath, Texture2D* texture)
{
    const Dictionary* frames = sheet.dictionaryForKey("frames");
    if (!frames) {
        logError("SpriteFrameCache: sheet '%s' has no 'frames' dictionary", plistName.c_str());
        return false;
    }
    const std::string folder = folderOf(plistName);
    const Size textureSize = texture->getContentSize();
    bool allGood = true;
    for (const Dictionary::Entry& entry : *frames) {
        const auto* description = dynamic_cast<const Dictionary*>(entry.second);
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size sourceSize;
        // Stands as the reason if the cast below yields null. It also survives a successful
        // readFrame, which is why the bounds check has to clear it.
        std::string problem = "not a dictionary";
        if (description && readFrame(*description, rect, rotated, offset, sourceSize, problem)) {
            // A rotated frame occupies its height across and its width down.
            const float across = rotated ? rect.size.height : rect.size.width;
            const float down = rotated ? rect.size.width : rect.size.height;
            if (rect.origin.x < 0 || rect.origin.y < 0 || rect.origin.x + across > textureSize.width ||
                rect.origin.y + down > textureSize.height) {
                problem = "rectangle outside the " + std::to_string(texture->getPixelsWide()) + " x " +
                          std::to_string(texture->getPixelsHigh()) + " picture";
            } else {
                problem.clear();
            }
        }
        if (!problem.empty()) {
            logError("SpriteFrameCache: sheet '%s', frame '%s' refused: %s", plistName.c_str(), entry.first.c_str(),
                     problem.c_str());
            allGood = false;
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, sourceSize);
        if (!frame) {
            allGood = false;
            continue;
        }
        // Created only once a frame has been accepted, so a sheet whose frames were all refused
        // has no entry here and unusedSheets does not report it.
        auto& owned = _sheetFrames[sheetPath];
        addSpriteFrame(frame, entry.first);
        owned.emplace_back(entry.first, frame);
        // Also registers the frame under its folder: "ok.png" from "ui/hud.plist" can be found as
        // "ui/ok.png" too. A name that already starts with the folder gets no second entry. Each
        // name holds its own reference.
        if (!folder.empty() && entry.first.compare(0, folder.size(), folder) != 0) {
            addSpriteFrame(frame, folder + entry.first);
            owned.emplace_back(folder + entry.first, frame);
        }
    }
    _loadedSheets.insert(sheetPath);
    return allGood;
}

// Takes a reference for the name and replaces an earlier frame of that name. The frame's own name
// is set only if it is empty, so a second registration under an alias keeps the first.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame) {
        logError("SpriteFrameCache: null frame for '%s' ignored", name.c_str());
        return;
    }
    // Retained before the old entry is released: adding the same frame again under its name could
    // otherwise destroy it in between.
    frame->retain();
    if (frame->getName().empty()) {
        frame->setName(name);
    }
    auto [it, inserted] = _frames.emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

// Returns null for an unknown name. The cache keeps its reference and adds none for the caller,
// who must retain the frame to hold on to it after the cache lets go. Each hit also reports the
// texture to TextureCache.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const
{
    const auto it = _frames.find(name);
    if (it == _frames.end()) return nullptr;
    TextureCache::shared().noteWanted(it->second->getTexture());
    return it->second;
}

void SpriteFrameCache::removeSpriteFrames()
{
    for (auto& entry : _frames) {
        entry.second->release();
    }
    _frames.clear();
    // Forgetting the paths lets the same sheets be loaded again; otherwise their next registration
    // would return early with no frames behind it.
    _loadedSheets.clear();
    _sheetFrames.clear();
}

// A sheet is unused when the counts on its frames and their textures are fully explained by the
// caches. A frame under two names has 2 references from here, so a count of 3 means someone else
// holds it. A texture with 10 cached frames that is also in TextureCache should have 11.
std::vector<std::string> SpriteFrameCache::unusedSheets() const
{
    // References the caches themselves hold: one per cache entry on a frame,
    // one per cached frame on its texture, one from the texture cache.
    std::unordered_map<const SpriteFrame*, unsigned> entriesOnFrame;
    for (const auto& entry : _frames) {
        ++entriesOnFrame[entry.second];
    }
    // Counted per distinct frame, not per name, because a frame retains its texture once however
    // many names it has.
    std::unordered_map<const Texture2D*, unsigned> cachedOnTexture;
    for (const auto& [frame, entries] : entriesOnFrame) {
        (void)entries;
        ++cachedOnTexture[frame->getTexture()];
    }
    // The texture must be free of other holders too, so a sheet stays in use while anything
    // outside the caches holds its picture directly.
    const auto unused = [&](const SpriteFrame* frame) {
        const Texture2D* texture = frame->getTexture();
        const unsigned textureHolders = cachedOnTexture[texture] + (TextureCache::shared().holds(texture) ? 1 : 0);
        return frame->getReferenceCount() == entriesOnFrame[frame] && texture->getReferenceCount() == textureHolders;
    };
    std::vector<std::string> sheets;
    for (const auto& entry : _sheetFrames) {
        const std::vector<const SpriteFrame*> held = heldFramesOf(entry.first);
        // all_of is true for an empty list, so a sheet whose names have all been taken over by
        // later frames counts as unused and can be forgotten.
        if (std::all_of(held.begin(), held.end(), unused)) sheets.push_back(entry.first);
    }
    return sheets;
}

// sheet must be a key of _sheetFrames, since at() throws otherwise. A frame still registered under
// two names appears twice in the result.
std::vector<const SpriteFrame*> SpriteFrameCache::heldFramesOf(const std::string& sheet) const
{
    // A frame a later sheet took the name of was released when it did.
    std::vector<const SpriteFrame*> held;
    for (const auto& [name, frame] : _sheetFrames.at(sheet)) {
        const auto entry = _frames.find(name);
        if (entry != _frames.end() && entry->second == frame) held.push_back(frame);
    }
    return held;
}

std::vector<const Texture2D*> SpriteFrameCache::unusedSheetPictures() const
{
    std::vector<const Texture2D*> pictures;
    for (const std::string& sheet : unusedSheets()) {
        for (const SpriteFrame* frame : heldFramesOf(sheet)) {
            const Texture2D* texture = frame->getTexture();
            // Frames of a sheet share a picture, and sheets may share one too, so each texture is
            // listed once.
            if (std::find(pictures.begin(), pictures.end(), texture) == pictures.end()) pictures.push_back(texture);
        }
    }
    return pictures;
}

// Drops each unused sheet with its frames and returns how many sheets went, not how many frames. A
// sheet stays if keep, when given, returns true for the texture of any frame it still holds. The
// list of sheets is settled before the first removal.
std::size_t SpriteFrameCache::removeUnusedSpriteFrames(const std::function<bool(const Texture2D*)>& keep)
{
    std::size_t forgotten = 0;
    for (const std::string& sheet : unusedSheets()) {
        if (keep) {
            const std::vector<const SpriteFrame*> held = heldFramesOf(sheet);
            if (std::any_of(held.begin(), held.end(),
                            [&keep](const SpriteFrame* frame) { return keep(frame->getTexture()); })) {
                continue;
            }
        }
        const auto found = _sheetFrames.find(sheet);
        for (const auto& [name, frame] : found->second) {
            const auto held = _frames.find(name);
            // Removes only names that still lead to this sheet's frame; a frame registered later
            // under the same name stays. Each name gives back its one reference, so a frame with
            // two names goes only after the second.
            if (held != _frames.end() && held->second == frame) {
                _frames.erase(held);
                frame->release();
            }
        }
        // Lets the sheet be read again when it is next asked for. The _sheetFrames entry is erased
        // last because the loop above walks through it; sheet itself is a copy in the returned
        // list and stays valid.
        _loadedSheets.erase(sheet);
        _sheetFrames.erase(found);
        ++forgotten;
    }
    return forgotten;
}

} // namespace engine
