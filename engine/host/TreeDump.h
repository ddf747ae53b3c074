#pragma once
// The running scene's node tree as JSON, for scripts and tests. Every node
// gives kind, tag, z, x, y, anchor [x, y], scale [x, y], width, height,
// visible, opacity and children; kinds with more to say (a label's text, a
// sprite's picture, a widget's name, an armature's movement) add fields
// through a registered describer.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Node;

// Fields keep the order they are added in, so dumps read kind first.
// Called for every node after the common fields; adds fields when the node is
// of a kind it knows (typically by dynamic_cast) and leaves others alone.
using NodeDescriber = std::function<void(const Node& node, nlohmann::ordered_json& out)>;
void registerNodeDescriber(NodeDescriber describer);

// Floats are written with the fewest digits that read back as the same
// float (196.6666, not 196.66659545898438). Null gives JSON null.
nlohmann::ordered_json dumpTree(const Node* root);
// The same as one line of text without a newline.
std::string dumpTreeLine(const Node* root);

} // namespace engine
