/*
 * Builds a board of host pots for cell tests: the constructor installs createPot as the
 * gameboard's pot factory and the destructor puts the previous one back. Tests call place or
 * column first to add layout entries, then start, which registers the board class as "cells" and
 * starts the level. The other helpers read results back from the application, the game manager and
 * the level: sounds played, tooltips shown, class counts and lit meter ranks.
 */
#include "tests/levelplay/board/cell/CellFixture.h"

#include "source/data/CellSoundEvent.h"
#include "source/data/DataAccess.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/data/VSpanInstance.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/board/PotFactory.h"
#include "source/game/board/cell/GameCellState.h"
#include "tests/support/game/MeterRanks.h"

#include <algorithm>

// The member initialiser relies on cells being declared before normal in the class.
CellFixture::CellFixture() : normal(cells.add("normal"))
{
    // The old factory is kept so the destructor can restore it for later tests.
    previousFactory_ = Gameboard::replacePotFactory(createPot);
    addSound(normal, "rotate");
    addSound(normal, "land");
    normal->tooltip = "celltip";
    testsupport::MeterRanks::give(findDataItemAs<PathLengthMeterClass>(levelClass->pathLengthMeterClass));
}

CellFixture::~CellFixture()
{
    Gameboard::replacePotFactory(std::move(previousFactory_));
}

void CellFixture::place(int column, int row, const PotClass& description)
{
    RefPtr<VSpanInstance> entry = new VSpanInstance;
    // One pot per entry, so column(0, 4) gives four separate pots in rows 0 to 3.
    entry->singlePot = true;
    entry->pot = description;
    entry->pos = {column, row};
    boardClass->layout.push_back(entry);
}

void CellFixture::column(int column, int count)
{
    for (int row = 0; row < count; ++row)
        place(column, row);
}

void CellFixture::start()
{
    boardClass->cellSpawningPools.emplace(levelClass->specialSpawningPool, "empty");
    // The key "cells" matches the boardId set next, so startLevel uses this layout; entries placed
    // after this call are not part of the started board.
    testData->addItem(dataItemKey<GameboardClass>("cells"), boardClass.get());
    levelClass->boardId = "cells";
    startLevel();
}

testsupport::TestCell* CellFixture::cellAt(int column, int row)
{
    IPot* pot = at(column, row);
    // Gives null both for a missing pot and for contents that are not a TestCell.
    return pot ? dynamic_cast<testsupport::TestCell*>(pot->getContents()) : nullptr;
}

void CellFixture::empty(int column, int row)
{
    // There is no null check here, so the pot must exist.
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
    return static_cast<int>(std::count(app.playedSounds.begin(), app.playedSounds.end(), sound));
}

std::string CellFixture::stateOf(CBaseCell* cell)
{
    CBaseCell::GameCellState* state = cell ? cell->getCurrentState() : nullptr;
    return state ? state->getDebugName() : "none";
}

int CellFixture::count(const std::vector<std::string>& list, const std::string& item)
{
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

int CellFixture::announcements(IGameCell* cell) const
{
    ITooltipFocus* focus = cell ? cell->asTooltipFocus() : nullptr;
    return static_cast<int>(std::count_if(gameMgr.tooltips.begin(), gameMgr.tooltips.end(),
                                          [focus](const auto& shown) { return shown.focus == focus; }));
}

int CellFixture::classCount(const std::string& name) const
{
    // A class the level has never counted gives 0, not an error.
    const auto it = level->classCounts.find(findDataItemAs<CellClass>(name));
    return it != level->classCounts.end() ? it->second : 0;
}

int CellFixture::meterAdvances() const
{
    return testsupport::MeterRanks::lit(level->pathMeter.get());
}
