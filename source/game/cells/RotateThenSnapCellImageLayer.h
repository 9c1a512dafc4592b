// A cell image layer that shows a turn relative to where it began and snaps
// back to rotation 0 when the turn is over.
#pragma once

#include "source/game/cells/CellImageLayerBase.h"

class RotateThenSnapCellImageLayer : public CellImageLayerBase {
public:
    explicit RotateThenSnapCellImageLayer(CellImageLayerDesc* desc);
    ~RotateThenSnapCellImageLayer() override = default;

    void beginRotation(float angle) override { rotationStart_ = angle; }
    void setHostAngle(float angle) override;
    void endRotation(float angle) override;

private:
    float rotationStart_ = 0.0f;
};
