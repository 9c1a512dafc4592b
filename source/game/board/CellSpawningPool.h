// The runtime pool that decides which cell comes next onto the board: it walks
// its CellSpawningPoolClass's entries in order (again from the first after the
// last) and yields the cell class, path class, path ID (or path-ID pool name)
// and spawn tags of the next one, passing over classes the level's cell limits
// would replace. The board makes one per pool name its class lists; the level
// that creates and limits the cells is set by the board and again by the level.
#pragma once

#include "source/data/CellSpawningPoolClass.h"
#include "source/data/ParamSequenceInstanceBase.h"
#include "source/data/VornhelmClassInstance.h"

#include <string>
#include <vector>

class IGameCell;
class INormalGameLevel;

class CellSpawningPool : public VornhelmClassInstance<CellSpawningPoolClass>, public ParamSequenceInstanceBase {
public:
    // The most further entries one draw passes over, whatever "maxadvance"
    // says: a huge value with every class limited would stall the game.
    static constexpr int kMaxAdvanceCap = 1000;

    explicit CellSpawningPool(CellSpawningPoolClass* poolClass);
    ~CellSpawningPool() override = default;

    // The level that creates the cells and limits their classes (not
    // counted); a pool without one yields nothing.
    void setLevel(INormalGameLevel* level) { level_ = level; }
    INormalGameLevel* getLevel() const { return level_; }

    // Draws the next entry. With the limit check, entries whose class the
    // level's limits would replace are passed over, up to "maxadvance" more
    // entries (none when "autoadvanceonlimited" is off); when all of them are
    // refused the last one is used without spawn tags. False (outputs kept)
    // when there is no level, a negative "maxadvance", or no cell class.
    bool nextSpawnParams(std::string& cellClass, std::string& pathClass, std::string& pathID,
                         std::vector<std::string>& spawnTags, bool limitCheck);
    // A limit-checked draw made into a cell by the level; null when the draw
    // fails or the level makes no cell. The drawn spawn tags go to spawnTags.
    IGameCell* spawnCell(std::vector<std::string>& spawnTags);
    // The cell class the next draw would use (empty for none), and its spawn
    // tags, without moving on (a selector entry still advances, a random one
    // still draws).
    std::string peekNextCellClass(std::vector<std::string>& spawnTags);

private:
    INormalGameLevel* level_ = nullptr;  // not counted
};
