/*
 * Builds a board from single-pot layout entries and reads back what happens on it. The constructor
 * swaps in the fixture's pot factory and the destructor puts the previous one back. place and
 * column only add entries to the board class's layout, so every call to them must come before
 * start, which creates the board from that class and initialises it with the level. The other
 * helpers read cells, their states and played sounds.
 */
#include "tests/source/game/board/cell/CellFixture.h"

#include "source/data/CellSoundEvent.h"
#include "source/data/VSpanInstance.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/board/PotFactory.h"
#include "source/game/board/cell/GameCellState.h"

#include <algorithm>

CellFixture::CellFixture() : normal(cells.add("normal"))
{
    // The returned factory is kept so the destructor can restore it once the test ends.
    previousFactory_ = Gameboard::replacePotFactory(createPot);
    addSound(normal, "rotate");
    addSound(normal, "land");
}

CellFixture::~CellFixture()
{
    Gameboard::replacePotFactory(std::move(previousFactory_));
}

// Each entry is a single pot at (column, row); entries have no effect on a board that has already
// been created.
void CellFixture::place(int column, int row, const PotClass& description)
{
    RefPtr<VSpanInstance> entry = new VSpanInstance;
    entry->singlePot = true;
    entry->pot = description;
    entry->pos = {column, row};
    boardClass->layout.push_back(entry);
}

void CellFixture::column(int column, int count)
{
    // column(2, 3) fills rows 0, 1 and 2 of column 2.
    for (int row = 0; row < count; ++row)
        place(column, row);
}

void CellFixture::start()
{
    board = new Gameboard(boardClass);
    level->setBoard(board);
    board->init(level);
}

testsupport::TestCell* CellFixture::cellAt(int column, int row)
{
    IPot* pot = at(column, row);
    // Gives null both for a missing pot and for contents that are not a TestCell.
    return pot ? dynamic_cast<testsupport::TestCell*>(pot->getContents()) : nullptr;
}

void CellFixture::empty(int column, int row)
{
    // Unlike cellAt, this dereferences at() without a check, so a pot must exist there.
    at(column, row)->asHostPot()->releaseContents();
}

void CellFixture::addSound(CellClass* cellClass, const std::string& event)
{
    RefPtr<CellSoundEvent> sound = new CellSoundEvent;
    sound->sound = event;
    cellClass->sounds[event].push_back(sound);
}

int CellFixture::played(const std::string& sound) const
{
    // Counts every play of the sound, so a sound played twice gives 2.
    return static_cast<int>(std::count(app.playedSounds.begin(), app.playedSounds.end(), sound));
}

std::string CellFixture::stateOf(CBaseCell* cell)
{
    CBaseCell::GameCellState* state = cell ? cell->getCurrentState() : nullptr;
    // Gives "none" both for a null cell and for a cell with no current state.
    return state ? state->getDebugName() : "none";
}

int CellFixture::count(const std::vector<std::string>& list, const std::string& item)
{
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}
