// One quote of the commenting character: the game string it shows, the text
// item that receives it, and its sound with the ranges its pitch and volume
// are drawn from. Its weight lives in the weighted list that holds it.
#pragma once

#include "engine/Object.h"

#include <string>
#include <utility>

class MidasDudeQuote : public engine::Object {
public:
    ~MidasDudeQuote() override = default;

    std::string string;
    std::string sound;
    std::string textAttach;
    std::pair<float, float> pitchRange{1.0f, 1.0f};
    std::pair<float, float> volumeRange{1.0f, 1.0f};
};
