#pragma once
// Files that art and sound work delivers: every picture a catalogue names,
// and the fixed names the game loads. All are reported as missing assets
// (armatures have their own checks).
class ResourcePack;

void checkAssets(ResourcePack& pack);
