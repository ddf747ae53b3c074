/*
 * Lets a JSON dump of nodes carry widget fields by handing each widget to its own describe method.
 */
#include "engine/ui/WidgetDescriber.h"

#include "engine/ui/Widget.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace ui {

void describeWidget(const Node& node, nlohmann::json& out)
{
    if (const auto* widget = dynamic_cast<const Widget*>(&node)) {
        widget->describe(out);
    }
}

} // namespace ui
} // namespace engine
