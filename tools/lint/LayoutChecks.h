#pragma once
// Every layout the screens load, read with the engine's layout parser: the
// widgets each screen looks up (with their kinds), the animations it plays
// and how long it waits for them, and the pictures the layout shows. An
// absent layout is a missing asset.
class ResourcePack;

void checkLayouts(ResourcePack& pack);
