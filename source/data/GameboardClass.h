// The data class of a level's hexagonal board ("board"): the pot size that
// spaces the grid, the board's offset in cells, the named spawning pools and
// path-ID pools its pots use, and its layout of pots, placed one by one or as
// named vertical spans. createInstance makes the Gameboard.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "source/data/IBaseDataClass.h"
#include "source/data/VSpanClass.h"
#include "source/data/VSpanInstance.h"

#include <map>
#include <string>
#include <vector>

class GameboardClass : public engine::Object, public IBaseDataClass {
public:
    ~GameboardClass() override = default;

    // A new Gameboard through the factory slot (count 0), or null.
    AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    // How many rows a layout entry fills: 1 for a single pot, else its span
    // class's pot count (0 for a span class the board does not have).
    int getEntryHeight(const VSpanInstance& entry) const;
    // The lowest column and row and the highest column and row the layout
    // fills. Without entries the highest stay below the lowest (10000 and
    // -10000).
    void getExtents(int& lowestColumn, int& lowestRow, int& highestColumn, int& highestRow) const;
    // The span class of a span entry, or null (single pots, unknown spans).
    const VSpanClass* findSpanClass(const VSpanInstance& entry) const;

    // Distance between pot centres in x and y.
    engine::Vector2<int> potSize{48, 56};
    // The board's place in whole pots.
    engine::Vector2<int> offset{0, 0};
    // Pool name -> CellSpawningPoolClass name.
    std::map<std::string, std::string> cellSpawningPools;
    // Pool name -> PathIDPoolClass name.
    std::map<std::string, std::string> pathIdPools;
    std::map<std::string, RefPtr<VSpanClass>> vspanClasses;
    // In document order; a derived board's placements follow its base's.
    std::vector<RefPtr<VSpanInstance>> layout;
};
