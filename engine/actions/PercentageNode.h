#pragma once
// What a progress action drives: any node showing a percentage (0–100).
namespace engine {

class PercentageNode {
public:
    virtual ~PercentageNode() = default;
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float percentage) = 0;
};

} // namespace engine
