// The pandora: a box on the board that carries a path like a normal cell.
// Unlocked in a network it pays nothing itself but opens: the next entry of
// its spawning pool becomes the cell that takes its place when it pops.
// During a click frenzy it gives a star instead.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/cells/kinds/CNormalCell.h"

#include <string>

namespace engine {
class Params;
}

class CPandoraCell : public CNormalCell {
public:
    explicit CPandoraCell(CellClass* cellClass);

    std::string getRewardName() override;
    bool canSwitch() override { return false; }
    IDynamicPathHost* asDynamicPathHost() override { return nullptr; }

    // The pool the box draws from, found on first need (null when the class
    // names none).
    CellSpawningPool* getContentsPool();
    // Draws the box's contents as the cell that replaces it on pop.
    void openBox();

private:
    // The pool named by the parameters: an existing instance, else one of
    // the class made on demand under the class name + "_" + pool class +
    // suffix.
    CellSpawningPool* findPool(const engine::Params& parameters, const std::string& suffix);

    RefPtr<CellSpawningPool> contentsPool_;
};
