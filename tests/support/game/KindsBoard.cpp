/*
 * Builds a board scenario from a board class laid out pot by pot, starts a level on it and
 * inspects the running cells. The constructor points the application at the fixture's theme and
 * swaps in the board's pot factory, keeping the replaced one so the destructor can put it back.
 * placePot and place fill boardClass's layout, start registers that class as "kinds" and starts
 * the level, and cellAt, putNew and pathOf then read the board. The reward helpers register
 * reward, sequence and random-reward classes in the test dataset by name.
 */
#include "tests/support/game/KindsBoard.h"

#include "source/data/CellRewardActionClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/VSpanInstance.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/board/PotFactory.h"

#include <algorithm>

namespace testsupport {

KindsBoard::KindsBoard()
{
    app.theme = theme.get();
    // replacePotFactory hands back the factory it replaced; keeping it in previousFactory_ lets
    // the destructor restore it for the next test.
    previousFactory_ = Gameboard::replacePotFactory(createPot);
    addCellKinds(theme.get());
}

KindsBoard::~KindsBoard()
{
    // Board and level are released first, while the pot factory and theme they were built with are
    // still in place.
    board = nullptr;
    level = nullptr;
    Gameboard::replacePotFactory(std::move(previousFactory_));
    app.theme = nullptr;
}

void KindsBoard::placePot(int column, int row, const PotClass& description)
{
    // Each call appends one single-pot entry; nothing checks for another entry at the same
    // position.
    RefPtr<VSpanInstance> entry = new VSpanInstance;
    entry->singlePot = true;
    entry->pot = description;
    entry->pos = {column, row};
    boardClass->layout.push_back(entry);
}

void KindsBoard::place(int column, int row, const std::string& cellClass, const std::string& pathID)
{
    // Only the first cell class and path ID are set; every other pot field keeps its default.
    PotClass description;
    description.initialCellClass = cellClass;
    description.initialPathId = pathID;
    placePot(column, row, description);
}

void KindsBoard::start()
{
    // emplace leaves an existing entry for the special spawning pool untouched, so a layout that
    // names its own pool keeps it and only otherwise does it map to "empty".
    boardClass->cellSpawningPools.emplace(levelClass->specialSpawningPool, "empty");
    // Registering the board class under "kinds" is what lets the level class's boardId below
    // resolve to it.
    testData->addItem(dataItemKey<GameboardClass>("kinds"), boardClass.get());
    levelClass->boardId = "kinds";
    startLevel();
}

CPathedCell* KindsBoard::cellAt(int column, int row)
{
    IPot* pot = at(column, row);
    // Null when there is no pot or when its contents are not a CPathedCell.
    return pot ? dynamic_cast<CPathedCell*>(pot->getContents()) : nullptr;
}

CPathedCell* KindsBoard::putNew(int column, int row, const std::string& cellClass, const std::string& pathID)
{
    IPot* pot = at(column, row);
    IHostPot* host = pot ? pot->asHostPot() : nullptr;
    // Returns null when the pot is missing, is not a host, or the level spawns no cell.
    const RefPtr<IGameCell> cell = level->spawnCell(cellClass, "normal", pathID);
    if (!host || !cell)
        return nullptr;
    // The old contents are released before the new cell goes in; the result is read back through
    // cellAt, so it is null if the new contents are not a CPathedCell.
    host->releaseContents();
    host->setContents(cell->asPotContents());
    return cellAt(column, row);
}

std::string KindsBoard::pathOf(int column, int row)
{
    CPathedCell* cell = cellAt(column, row);
    ICellPathSegment* segment = cell ? cell->getSegment() : nullptr;
    return segment ? segment->getPathID().text() : "none";
}

void KindsBoard::run(float seconds, float dt)
{
    // Time grows by dt per frame until it reaches seconds, so run(1.0f) with dt 0.02 gives about
    // 50 frames; float accumulation can add one more, and dt must be positive.
    for (float t = 0.0f; t < seconds; t += dt)
        frame(dt);
}

int KindsBoard::played(const std::string& sound) const
{
    // Counts exact name matches over every sound the application has played.
    return static_cast<int>(std::count(app.playedSounds.begin(), app.playedSounds.end(), sound));
}

CellRewardClass* KindsBoard::addReward(const std::string& name)
{
    RefPtr<CellRewardClass> reward = new CellRewardClass;
    testData->addItem(dataItemKey<CellRewardClass>(name), reward);
    return reward.get();
}

void KindsBoard::addAction(CellRewardClass* reward, bool prepare, float delay, const std::string& word,
                              const Entry& parameters)
{
    // The word is both the action field and the "action" parameter; a parameter set after it can
    // override the parameter but never the field.
    RefPtr<CellRewardActionClass> action = new CellRewardActionClass;
    action->action = word;
    action->params.set("action", word);
    for (const auto& [key, value] : parameters)
        action->params.set(key, value);
    (prepare ? reward->prepareTimes : reward->giveTimes).insert(delay);
    (prepare ? reward->prepareActions : reward->giveActions)[delay].push_back(action);
}

CellRewardSequenceClass* KindsBoard::addSequence(const std::string& name, const std::vector<std::string>& names)
{
    RefPtr<CellRewardSequenceClass> sequence = new CellRewardSequenceClass;
    sequence->sequence = names;
    // As the loader reads a sequence without "size": one child per name.
    sequence->size = static_cast<int>(names.size());
    testData->addItem(dataItemKey<CellRewardSequenceClass>(name), sequence);
    return sequence.get();
}

CellRewardRandomClass* KindsBoard::addRandom(const std::string& name,
                                                const std::vector<std::pair<std::string, float>>& entries)
{
    RefPtr<CellRewardRandomClass> random = new CellRewardRandomClass;
    // Each name is added with its weight, in the order given.
    for (const auto& [entry, weight] : entries)
        random->rewards.add(entry, weight);
    testData->addItem(dataItemKey<CellRewardRandomClass>(name), random);
    return random.get();
}

} // namespace testsupport
