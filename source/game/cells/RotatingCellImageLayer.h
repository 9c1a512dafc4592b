// A cell image layer that turns with its host: its rotation is the host's
// angle on every step of a turn.
#pragma once

#include "source/game/cells/CellImageLayerBase.h"

class RotatingCellImageLayer : public CellImageLayerBase {
public:
    explicit RotatingCellImageLayer(CellImageLayerDesc* desc);
    ~RotatingCellImageLayer() override = default;

    void setHostAngle(float angle) override;
};
