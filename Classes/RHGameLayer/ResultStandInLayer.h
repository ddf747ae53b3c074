#pragma once
// The screen a finished battle goes to until the real result screens exist:
// the outcome in large letters on a dark veil.
#include "engine/nodes/Layer.h"

#include <string>

namespace engine {
class Scene;
}

class ResultStandInLayer : public engine::LayerColor {
public:
    static engine::Scene* scene(const std::string& title);
    bool initWithTitle(const std::string& title);
    const std::string& getTitle() const { return _title; }

protected:
    ResultStandInLayer() = default;

private:
    std::string _title;
};
