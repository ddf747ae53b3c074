#pragma once
// The tile maps of every stage in stageList: the hidden collision layer and
// its tile properties, platform shape, holes to the bottom edge, and the
// spawn objects standing on platforms.
class ResourcePack;

void checkStageMaps(ResourcePack& pack);
