#pragma once
// Every catalogue and starting save file against the game's expectations:
// required ids, key shapes, value ranges, text capacities and the references
// between files.
class ResourcePack;

void checkCatalogues(ResourcePack& pack);
