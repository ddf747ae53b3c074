#pragma once
// What widgets add to the JSON tree dump: their name and touch switch, and
// the text of text widgets. The host registers it with the dump once:
//   registerNodeDescriber(engine::ui::describeWidget);
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;

namespace ui {

// Leaves nodes that are not widgets alone.
void describeWidget(const Node& node, nlohmann::json& out);

} // namespace ui
} // namespace engine
