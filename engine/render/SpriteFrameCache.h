#pragma once
// Named sprite frames, filled from sprite-sheet property lists:
//   frames → { "name.png" → { frame "{{x,y},{w,h}}", offset "{x,y}",
//              rotated true/false, sourceSize "{w,h}" } } , metadata → textureFileName
// (the older keys x/y/width/height/offsetX/offsetY/originalWidth/originalHeight
// are read too). Loading the same sheet again adds nothing. A sheet in a
// sub-folder ("action/N0.plist") finds its picture in that folder, and its
// frames answer to their own names and to the folder-prefixed names.
// A frame with a malformed or out-of-picture rectangle is left out with a log
// line naming the sheet and the frame; the others still load.
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

class Dictionary;
class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Uses the texture named in the sheet's metadata, or the sheet's own name
    // with ".png". False (with a log line) when the sheet or picture is bad,
    // or when some frame had to be left out.
    bool addSpriteFramesWithFile(const std::string& plistName);
    bool addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName);
    bool addSpriteFramesWithFile(const std::string& plistName, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null when no frame has that name.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrames();
    // Forgets every sheet whose frames and pictures nothing but the caches
    // holds (no live node shows them), so its picture can be freed; asking
    // for the sheet again loads it again. Frames added one by one stay, and
    // so do the sheets whose picture `keep` names. Returns the number of
    // sheets forgotten.
    std::size_t removeUnusedSpriteFrames(const std::function<bool(const Texture2D*)>& keep = {});
    // The pictures of the sheets nothing but the caches holds.
    std::vector<const Texture2D*> unusedSheetPictures() const;
    std::size_t count() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    std::vector<std::string> unusedSheets() const;
    std::vector<const SpriteFrame*> heldFramesOf(const std::string& sheet) const;
    bool addFramesFromSheet(const Dictionary& sheet, const std::string& plistName, const std::string& sheetPath,
                            Texture2D* texture);
    std::unordered_map<std::string, SpriteFrame*> _frames;
    std::unordered_set<std::string> _loadedSheets;
    // The (name, frame) pairs each loaded sheet put into _frames.
    std::unordered_map<std::string, std::vector<std::pair<std::string, SpriteFrame*>>> _sheetFrames;
};

} // namespace engine
