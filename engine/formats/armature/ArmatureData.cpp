/*
 * Creates armature descriptions and looks up their bones and movements by name, giving the index
 * that the rest of the data uses.
 */
#include "engine/formats/armature/ArmatureData.h"

#include <new>

namespace engine {

ArmatureData* ArmatureData::create(std::string name)
{
    auto* data = new (std::nothrow) ArmatureData();
    if (!data) {
        return nullptr;
    }
    data->_name = std::move(name);
    data->autorelease();
    return data;
}

// Linear search; if a name occurs twice, the first in file order wins.
int ArmatureData::boneIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ArmatureData::movementIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < _movements.size(); ++i) {
        if (_movements[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace engine
