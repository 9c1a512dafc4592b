// The ordinary cell: a pathed cell whose path is given by whoever spawns it
// (a path ID and a path class), and can be given again. A class that cannot
// host paths ignores it. It also keeps the spawn sickness of the creature
// kinds built on it: a creature sits out its first "spawnsicknessturns"
// level turns.
#pragma once

#include "source/game/board/IDynamicPathHost.h"
#include "source/game/board/cell/CPathedCell.h"

#include <string>

namespace engine {
class Container;
}

class CNormalCell : public CPathedCell, public IDynamicPathHost {
public:
    explicit CNormalCell(CellClass* cellClass);

    // --- IDynamicPathHost ---------------------------------------------------------------------
    void setPath(const PathID& id, const std::string& pathClass) override;
    void setNormalPath(const PathID& id) override { setPath(id, "normal"); }
    void refreshPath() override {}

    IDynamicPathHost* asDynamicPathHost() override { return this; }

    int getSpawnSicknessTurns() const { return spawnSicknessTurns_; }

protected:
    // A creature's turn begins here: true when it may act this turn, false
    // while it still sits out its spawn sickness. The count keeps falling.
    bool passSpawnSickness();
    // The creature acts on the next turn.
    void clearSpawnSickness() { spawnSicknessTurns_ = 0; }
    // A left click with Control held while debug actions are allowed: it
    // triggers a creature instead of reaching the cell.
    static bool isCreatureDebugClick(bool rightButton);
    // The game scene's layer of that name (the creatures' "underfx"), null
    // without a scene.
    static engine::Container* sceneLayer(const std::string& name);

    int spawnSicknessTurns_;
};
