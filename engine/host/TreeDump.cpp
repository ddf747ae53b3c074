/*
 * Turns a node tree into JSON by walking it depth first. Each node gets its common fields, then
 * passes through the list of describers, which add what is particular to its kind, and last comes
 * the array of its children. The built-in describer heads the list and registered ones follow in
 * order, so a later one can overwrite a field set earlier.
 */
#include "engine/host/TreeDump.h"

#include "engine/nodes/Node.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureAnimation.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetDescriber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

namespace {

// The shortest decimal that reads back as the same float.
double shortFloat(float value)
{
    // JSON has no form for NaN or infinity, so these are written as 0.
    if (!std::isfinite(value)) return 0;
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        // For 196.66659545898438, six digits give 196.667, which reads back as another float, and
        // seven give 196.6666, which matches. Nine digits are enough for any finite float, so the
        // loop ends with a usable text.
        if (std::strtof(text, nullptr) == value) break;
    }
    return std::strtod(text, nullptr);
}

void describeEngineKinds(const Node& node, nlohmann::ordered_json& out)
{
    // The kind checks are separate, not an else chain, so a node that passes several gets the
    // fields of each.
    if (auto* sprite = dynamic_cast<const Sprite*>(&node)) out["picture"] = sprite->getPictureName();
    if (auto* label = dynamic_cast<const LabelTTF*>(&node)) out["text"] = label->getString();
    if (auto* armature = dynamic_cast<const Armature*>(&node)) {
        const ArmatureAnimation* animation = armature->getAnimation();
        out["movement"] = animation ? animation->getCurrentMovementID() : std::string();
    }
    if (dynamic_cast<const ui::Widget*>(&node)) {
        // The widgets describe themselves into a plain JSON object; copy its
        // fields over in their own order.
        nlohmann::json fields = nlohmann::json::object();
        ui::describeWidget(node, fields);
        for (auto& field : fields.items()) {
            out[field.key()] = nlohmann::ordered_json::parse(field.value().dump());
        }
    }
}

std::vector<NodeDescriber>& describers()
{
    // Built on the first call, so describers can be registered even from static initialisers in
    // other source files. A describer must not register another during a dump, because growing the
    // vector invalidates the loop in describeNode.
    static std::vector<NodeDescriber> list{describeEngineKinds};
    return list;
}

nlohmann::ordered_json describeNode(const Node& node)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["kind"] = node.getKindName();
    out["tag"] = node.getTag();
    out["z"] = node.getZOrder();
    out["x"] = shortFloat(node.getPositionX());
    out["y"] = shortFloat(node.getPositionY());
    out["anchor"] = {shortFloat(node.getAnchorPoint().x), shortFloat(node.getAnchorPoint().y)};
    out["scale"] = {shortFloat(node.getScaleX()), shortFloat(node.getScaleY())};
    out["width"] = shortFloat(node.getContentSize().width);
    out["height"] = shortFloat(node.getContentSize().height);
    out["visible"] = node.isVisible();
    out["opacity"] = node.getOpacity();
    // Runs before the children are added, which keeps "children" as the last field unless a
    // describer sets it itself.
    for (const NodeDescriber& describer : describers()) describer(node, out);
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const Node* child : node.getChildren()) children.push_back(describeNode(*child));
    out["children"] = std::move(children);
    return out;
}

} // namespace

void registerNodeDescriber(NodeDescriber describer)
{
    if (describer) describers().push_back(std::move(describer));
}

nlohmann::ordered_json dumpTree(const Node* root)
{
    // Becomes JSON null, so dumping with no running scene prints the word null.
    if (!root) return nullptr;
    return describeNode(*root);
}

std::string dumpTreeLine(const Node* root)
{
    // Replace rather than throw on text that is not valid UTF-8 (a prefix cut
    // inside a character).
    return dumpTree(root).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace engine
