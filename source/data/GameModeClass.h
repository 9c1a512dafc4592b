// The data class of a game mode (the "gamemode" element), one way of playing
// the campaign (story, hero): the game-manager class of each difficulty, the
// difficulty a game starts with, and whether the mode runs against the
// clock. createInstance hands the persisted key on.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"

#include <map>
#include <string>

namespace engine {
class Params;
}

class GameModeClass : public engine::Object, public IBaseDataClass {
public:
    GameModeClass() = default;
    ~GameModeClass() override = default;

    // The game mode (count 0) bound to this class, keeping the key it was
    // given; null when the slot is empty or the object is not valid.
    AbstractClassInstance* createInstance(void* argument) override;

    // The attributes, each with its fixed default: "defaultdiffmode"
    // ("medium") and "timedmode" (false).
    void readAttributes(const engine::Params& attributes);
    // A "diffmode" element: the game class of its name (a later one of the
    // same name replaces it). Either one empty stops the load:
    // EMPTY GAME CLASS OR DIFF MODE "<gameclass>", "<name>".
    void parseDiffMode(const engine::Params& attributes);

    // The game-manager class of the difficulty; "" when it has none.
    std::string findGameClass(const std::string& diffMode) const;

    std::map<std::string, std::string> diffModes;  // difficulty -> game-manager class
    std::string defaultDiffMode = "medium";
    bool timedMode = false;
};
