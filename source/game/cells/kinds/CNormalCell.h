// The ordinary cell: a pathed cell whose path is given by whoever spawns it
// (a path ID and a path class), and can be given again. A class that cannot
// host paths ignores it.
#pragma once

#include "source/game/board/IDynamicPathHost.h"
#include "source/game/board/cell/CPathedCell.h"

class CNormalCell : public CPathedCell, public IDynamicPathHost {
public:
    explicit CNormalCell(CellClass* cellClass) : CPathedCell(cellClass) {}

    // --- IDynamicPathHost ---------------------------------------------------------------------
    void setPath(const PathID& id, const std::string& pathClass) override;
    void setNormalPath(const PathID& id) override { setPath(id, "normal"); }
    void refreshPath() override {}

    IDynamicPathHost* asDynamicPathHost() override { return this; }
};
