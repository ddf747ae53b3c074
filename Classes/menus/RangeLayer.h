#pragma once
// The ranking of network mode: six rows, the player first, generated on the
// device at most once a day (RankingTable) and shown top down.
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Dictionary;
class Scene;
namespace ui {
class ScrollView;
}
}

class RangeLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "ranking.json";
    static constexpr const char* kRowLayoutFile = "ranking_1.json";

    ENGINE_CREATE_FUNC(RangeLayer)
    // A new scene holding a new ranking (autoreleased), or null.
    static engine::Scene* scene();

    bool init() override;
    const char* getKindName() const override { return "RangeLayer"; }
    void onEnter() override;

    void buildAll();
    // "HomeButton" (touch ended): back to the mode hub.
    void buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);

protected:
    RangeLayer() = default;

private:
    // One row of the table, placed top down by its index.
    void showRow(engine::Dictionary* row, int rowIndex);

    bool _built = false;
    engine::ui::ScrollView* _list = nullptr;  // owned by the UI layer
};
