/*
 * Keeps a side cell in the pot. On finishSetup, and on any update that finds the pot empty, a side
 * cell is spawned through the level and replaces the old contents. Its path ID is the
 * description's, or else comes from which sides border host pots.
 */
#include "source/game/board/CSidePot.h"

#include "source/game/board/IGameCell.h"
#include "source/game/board/IPotContents.h"
#include "source/game/INormalGameLevel.h"

CSidePot::CSidePot(const PotClass& description) : CPotBase(description), sidePathId_(description.sidePotPathId) {}

void CSidePot::update(float seconds)
{
    // Refills before the base update, so the new cell updates in the same step.
    if (!contents_)
        createSideCell();
    CPotBase::update(seconds);
}

std::string CSidePot::sidePathID()
{
    if (!sidePathId_.empty())
        return sidePathId_;
    std::string digits;
    // Example: host pots on sides 2 and 3 give "23"; one host side gives an empty ID, and so do
    // none.
    for (int side = 0; side < Direction::kCount; ++side) {
        const Direction direction = Direction::fromSide(side);
        IPot* neighbour = getNeighbour(direction);
        if (neighbour && neighbour->asHostPot())
            digits += direction.digit();
    }
    return digits.size() == 1 ? std::string() : digits;
}

void CSidePot::createSideCell()
{
    INormalGameLevel* level = getLevel();
    if (!level)
        return;
    // Through the level's limits, like every cell of play (they are off
    // while the board is set up).
    IGameCell* cell = level->spawnLimitedCell("sidecell", "normal", sidePathID(), false);
    IPotContents* contents = cell ? cell->asPotContents() : nullptr;
    if (!contents)
        return;
    RefPtr<IPotContents> keep = contents;
    // The old contents lose their back-link before the layers are cleared and the new contents
    // taken.
    if (RefPtr<IPotContents> old = dropContents())
        old->setPot(nullptr);
    clearContentsLayers();
    takeContents(contents);
}
