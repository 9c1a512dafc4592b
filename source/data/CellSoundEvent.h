// One sound of a cell's sound event or loop: the sound's name, its volume and
// the range its pitch is drawn from each time it plays.
#pragma once

#include "engine/Object.h"

#include <string>
#include <utility>

class CellSoundEvent : public engine::Object {
public:
    ~CellSoundEvent() override = default;

    std::pair<float, float> pitch{1.0f, 1.0f};
    float volume = 1.0f;
    std::string sound;
};
