/*
 * Records the angle at which a turn starts, shows the host's angle relative to it while turning,
 * and resets the rotation to 0 when the turn ends.
 */
#include "source/game/cells/RotateThenSnapCellImageLayer.h"

#include "engine/Component.h"
#include "source/data/CellImageLayerDesc.h"

RotateThenSnapCellImageLayer::RotateThenSnapCellImageLayer(CellImageLayerDesc* desc) : CellImageLayerBase(desc)
{
    addThemedImage(desc->resource);
    attachOverlayAnimation();
}

void RotateThenSnapCellImageLayer::setHostAngle(float angle)
{
    // For example, a start angle of 1.0 and a host angle of 1.5 give a rotation of 0.5.
    getSceneItem()->setRotation(angle - rotationStart_);
}

void RotateThenSnapCellImageLayer::endRotation(float)
{
    getSceneItem()->setRotation(0.0f);
}
