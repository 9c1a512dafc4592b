// A cell image layer that keeps the rotation it was built with, whatever its
// host does.
#pragma once

#include "source/game/cells/CellImageLayerBase.h"

class StaticCellImageLayer : public CellImageLayerBase {
public:
    // Shows the themed image named by the descriptor's resource.
    explicit StaticCellImageLayer(CellImageLayerDesc* desc);
    ~StaticCellImageLayer() override = default;
};
