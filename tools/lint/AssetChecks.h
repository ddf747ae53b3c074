#pragma once
// Files that art, armature and sound work delivers: every picture and
// armature a catalogue names, and the fixed names the game loads. All are
// reported as missing assets.
class ResourcePack;

void checkAssets(ResourcePack& pack);
