// One named piece of display text (the "gamestring" element). Game code holds
// the name and finds the text with findGameString.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataItem.h"

#include <string>

class GameStringClass : public engine::Object, public IBaseDataItem {
public:
    GameStringClass() = default;
    explicit GameStringClass(const std::string& text) : text(text) {}
    ~GameStringClass() override = default;

    std::string text;
};
