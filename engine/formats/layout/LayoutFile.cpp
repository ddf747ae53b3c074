// Kept apart from the parser so that code parsing bytes alone does not pull
// in the file layer.
#include "engine/formats/layout/LayoutParser.h"

#include "engine/platform/FileUtils.h"

namespace engine {
namespace layout {

std::shared_ptr<const LayoutDocument> loadLayoutFile(const std::string& name, std::string* error)
{
    std::string bytes;
    if (!FileUtils::shared().getContents(name, bytes)) {
        // FileUtils has logged the missing or unreadable file.
        if (error) {
            *error = "layout " + name + ": cannot read the file";
        }
        return nullptr;
    }
    return parseLayout(bytes, name, error);
}

} // namespace layout
} // namespace engine
