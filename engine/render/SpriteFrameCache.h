#pragma once
// Named sprite frames, filled from sprite-sheet property lists:
//   frames → { "name.png" → { frame "{{x,y},{w,h}}", offset "{x,y}",
//              rotated true/false, sourceSize "{w,h}" } } , metadata → textureFileName
// (the older keys x/y/width/height/offsetX/offsetY/originalWidth/originalHeight
// are read too). Loading the same sheet again adds nothing.
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Uses the texture named in the sheet's metadata, or the sheet's own name
    // with ".png". False (with a log line) when the sheet or picture is bad.
    bool addSpriteFramesWithFile(const std::string& plistName);
    bool addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName);
    bool addSpriteFramesWithFile(const std::string& plistName, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null when no frame has that name.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrames();
    std::size_t count() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, SpriteFrame*> _frames;
    std::unordered_set<std::string> _loadedSheets;
};

} // namespace engine
