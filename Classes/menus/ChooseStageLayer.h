#pragma once
// The story stage popup over weapon selection: the four stages of the map
// GameData names, open or locked; an open stage starts the loading screen.
// Its parent must be the GunChooseLayer, which it switches back on on close.
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

#include <vector>

class ChooseStageLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "stagechoice.json";

    ENGINE_CREATE_FUNC(ChooseStageLayer)
    ~ChooseStageLayer() override;
    bool init() override;
    const char* getKindName() const override { return "ChooseStageLayer"; }

    void onEnter() override;
    void buildAll();
    // Shows each stage's lock and its open or closed icon.
    void setView();

    void stageClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void closeWindow(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void playDong(engine::Node* node, void* data);
    void disAppear(engine::Node* node, void* data);

    int getMapId() const { return _mapId; }
    const std::vector<int>& getStageIds() const { return _stageIds; }

protected:
    ChooseStageLayer() = default;

private:
    bool _guide = false;
    bool _built = false;
    bool _closing = false;
    int _mapId = 0;
    std::vector<int> _stageIds;
    engine::RefPtr<engine::ui::Widget> _root;
    engine::RefPtr<engine::ui::Widget> _background;
};
