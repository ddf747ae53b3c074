#pragma once
// The bytes of the read-only catalogues, kept after their first read: the
// welcome screen loads them every time it is built, and the resource pack
// does not change while the game runs. Each later read costs one stat of
// the path the name led to; a file whose device, inode, size or times
// differ is read again, so an edited catalogue is still picked up. Nothing
// is kept across a change of FileUtils' roots or search paths.
#include <cstddef>
#include <string>

namespace keptcatalogues {

// As FileUtils::getContents(name, bytes, maxBytes, path): false (logged)
// when the file cannot be read.
bool read(const std::string& name, std::string& bytes, std::size_t maxBytes, std::string& path);

} // namespace keptcatalogues
