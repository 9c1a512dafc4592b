/*
 * Builds a small board for cell-kind tests. The constructor installs the test theme and swaps in
 * the createPot factory, tests then append pot entries to boardClass's layout through place or
 * placePot, and start builds a Gameboard from that layout and hands it to the level. Layout
 * entries must therefore all be added before start, since later ones never reach the running
 * board. cellAt, pathOf and played read results back, and run steps frames. The destructor
 * detaches the board before dropping it and restores the previous factory.
 */
#include "tests/source/game/cells/kinds/KindsFixture.h"

#include "source/data/VSpanInstance.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IPot.h"
#include "source/game/board/PotFactory.h"

#include <algorithm>

KindsFixture::KindsFixture()
{
    app.theme = theme.get();
    // The previous factory is kept so the destructor can put it back; otherwise createPot would
    // remain installed for later tests.
    previousFactory_ = Gameboard::replacePotFactory(createPot);
    addCellKinds(theme.get());
}

KindsFixture::~KindsFixture()
{
    // The level lets go of the board before the fixture's reference is dropped.
    level->setBoard(nullptr);
    board = nullptr;
    Gameboard::replacePotFactory(std::move(previousFactory_));
    app.theme = nullptr;
}

void KindsFixture::placePot(int column, int row, const PotClass& description)
{
    RefPtr<VSpanInstance> entry = new VSpanInstance;
    entry->singlePot = true;
    entry->pot = description;
    entry->pos = {column, row};
    boardClass->layout.push_back(entry);
}

void KindsFixture::place(int column, int row, const std::string& cellClass, const std::string& pathID)
{
    PotClass description;
    description.initialCellClass = cellClass;
    description.initialPathId = pathID;
    placePot(column, row, description);
}

void KindsFixture::start()
{
    board = new Gameboard(boardClass);
    level->setBoard(board);
    board->init(level);
}

CPathedCell* KindsFixture::cellAt(int column, int row)
{
    IPot* pot = at(column, row);
    // Yields null when there is no pot, or when the pot's contents are not a pathed cell.
    return pot ? dynamic_cast<CPathedCell*>(pot->getContents()) : nullptr;
}

std::string KindsFixture::pathOf(int column, int row)
{
    CPathedCell* cell = cellAt(column, row);
    ICellPathSegment* segment = cell ? cell->getSegment() : nullptr;
    return segment ? segment->getPathID().text() : "none";
}

void KindsFixture::run(float seconds, float dt)
{
    // Steps whole frames while elapsed time is below seconds, so run(1.0f, 0.01f) gives about 100
    // frames; float sums can shift the count by one.
    for (float t = 0.0f; t < seconds; t += dt)
        frame(dt);
}

int KindsFixture::played(const std::string& sound) const
{
    return static_cast<int>(std::count(app.playedSounds.begin(), app.playedSounds.end(), sound));
}
