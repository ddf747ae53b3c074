#pragma once
// Builds widget trees from layout files. Every call returns a new tree; the
// parsed file is kept, so loading the same cell layout once per list row
// reads and parses it only once. The tree built last for a file is the one
// its layout animations play on.
#include "engine/formats/layout/LayoutData.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
namespace ui {

class Widget;

class UIReader {
public:
    static UIReader& shared();

    // A new autoreleased tree, or null (with the reader's log line) when the
    // file is missing or bad.
    Widget* widgetFromFile(const std::string& name);
    Widget* widgetFromJsonFile(const std::string& name) { return widgetFromFile(name); }

    // The parsed file, from the cache or read now; null when it cannot be read.
    std::shared_ptr<const layout::LayoutDocument> documentForFile(const std::string& name);

    // A tree from an already parsed document, not bound to any file's
    // animations. Autoreleased.
    static Widget* buildTree(const layout::LayoutDocument& document);

    // Forgets the parsed files (they are read again on next use).
    void purgeCache() { _documents.clear(); }
    std::size_t cachedFileCount() const { return _documents.size(); }

    UIReader(const UIReader&) = delete;
    UIReader& operator=(const UIReader&) = delete;

private:
    UIReader() = default;
    std::map<std::string, std::shared_ptr<const layout::LayoutDocument>> _documents;
};

} // namespace ui
} // namespace engine
