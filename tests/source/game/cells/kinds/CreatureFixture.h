// The fixture of the creature tests: the kinds board with creature classes
// that show a layer for each condition a creature sets (the layer of the
// condition's name is visible while the condition is on) and play a sound
// named after each creature event.
#pragma once

#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/game/board/IGameCell.h"
#include "tests/support/game/KindsBoard.h"

#include <string>

class CreatureFixture : public testsupport::KindsBoard {
protected:
    CreatureFixture();

    // A class of the kind with the condition layers and the event sounds.
    CellClass* addCreature(const std::string& name, const std::string& type);
    // Adds the condition layers and event sounds to a class.
    static void addConditionsAndSounds(CellClass* cellClass);
    // The condition's layer of the cell is shown.
    static bool conditionOn(IGameCell* cell, const std::string& condition);
    // How many times the engine's log holds the text.
    int logged(const std::string& text);
    // The debug name of the cell's state ("none" without a cell or state).
    static std::string stateOf(IGameCell* cell);
};
