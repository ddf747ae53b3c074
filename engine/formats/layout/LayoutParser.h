#pragma once
// Reads UI layout files (docs/formats/ui-layout.md) into LayoutDocument.
// A bad file is refused as a whole: null, and one log line of the form
//   layout <file>: <json pointer>: <problem>
#include "engine/formats/layout/LayoutData.h"

#include <memory>
#include <string>

namespace engine {
namespace layout {

// Limits that keep a hostile file from exhausting the stack or memory.
struct LayoutLimits {
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    static constexpr int kMaxJsonDepth = 96;
    static constexpr int kMaxWidgetDepth = 32;
    static constexpr int kMaxWidgets = 20000;
    static constexpr int kMaxKeyFrames = 200000;
    static constexpr float kMaxCoordinate = 100000;
    static constexpr float kMaxFontSize = 512;
    // One hour of frames.
    static constexpr int kMaxFrame = 60 * 60 * 60;
};

// `sourceName` is the layout's resource name ("ui/mall.json"): it names the
// file in messages and is the folder file pictures are relative to. When
// `error` is given it receives the message as well.
std::shared_ptr<const LayoutDocument> parseLayout(const std::string& bytes, const std::string& sourceName,
                                                  std::string* error = nullptr);

// Reads a resource name through FileUtils and parses it.
std::shared_ptr<const LayoutDocument> loadLayoutFile(const std::string& name, std::string* error = nullptr);

// `relative` joined to the folder of `layoutName`, with "." and ".."
// segments folded. Empty when the result would leave the resource root or
// `relative` is absolute.
std::string resolveRelativeToLayout(const std::string& layoutName, const std::string& relative);

} // namespace layout
} // namespace engine
