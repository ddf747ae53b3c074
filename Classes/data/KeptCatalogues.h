#pragma once
// The read-only catalogues, kept parsed after their first read: the welcome
// screen loads them every time it is built, and the resource pack does not
// change while the game runs. Each later load costs one stat of the path the
// name led to; a file whose device, inode, size or times differ is read and
// parsed again, so an edited catalogue is still picked up. Nothing is kept
// across a change of FileUtils' roots or search paths (a file added under
// an earlier search path is found from then on).
#include "engine/formats/PlistDocument.h"

#include <memory>
#include <string>

namespace keptcatalogues {

// The catalogue `name` parsed, its root a dictionary; null when it cannot
// be read (`readable` false) or holds no dictionary, both logged by the
// reader and the parse.
std::shared_ptr<const engine::plist::Document> dictionary(const std::string& name, bool& readable);

} // namespace keptcatalogues
