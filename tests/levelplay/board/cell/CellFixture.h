// The fixture of the cell tests: the board scenario with the board's own
// pots, laid out column by column from a board class, whose cells are test
// cells of the class "normal" (sounds "rotate" and "land" named after their
// events, and a tooltip, so that the level's announcement of a cell shows).
// The level's path meter has one tier of twenty ranks.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/CellClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/PotClass.h"
#include "source/game/board/Gameboard.h"
#include "tests/support/game/BoardScenario.h"
#include "tests/support/game/TestCellClasses.h"

#include <string>
#include <vector>

class CellFixture : public testsupport::BoardScenario {
protected:
    CellFixture();
    ~CellFixture() override;

    // A host pot of the layout at (column, row).
    void place(int column, int row, const PotClass& description = PotClass());
    // Host pots in the column from row 0 up to count - 1.
    void column(int column, int count);
    // Starts the level on the board class of the layout (board "cells"):
    // every host pot gets its first cell.
    void start();
    IPot* at(int column, int row) { return board->getPot(column, row); }
    testsupport::TestCell* cellAt(int column, int row);
    // The pot lets go of its cell.
    void empty(int column, int row);
    // The class's event plays one sound of the event's name.
    static void addSound(CellClass* cellClass, const std::string& event);
    // How often the application played the sound.
    int played(const std::string& sound) const;
    // The debug name of the cell's state ("none" without a cell or state).
    static std::string stateOf(CBaseCell* cell);
    // How often the list holds the item.
    static int count(const std::vector<std::string>& list, const std::string& item);
    // How often the level announced the cell (its class's tooltip shown for it).
    int announcements(IGameCell* cell) const;
    // The level's count of cells of the class.
    int classCount(const std::string& name) const;
    // The ranks the path meter has lit: its advances.
    int meterAdvances() const;

    RefPtr<GameboardClass> boardClass = new GameboardClass;
    testsupport::TestCellClasses cells{testData};
    CellClass* normal;

private:
    Gameboard::PotFactory previousFactory_;
};
