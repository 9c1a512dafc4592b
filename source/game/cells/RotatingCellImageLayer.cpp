/*
 * The layer's rotation is set to the host's angle on each step of a turn, with an optional trace
 * line when verbose.
 */
#include "source/game/cells/RotatingCellImageLayer.h"

#include "engine/Component.h"
#include "source/data/CellImageLayerDesc.h"
#include "source/tools/VornhelmDebugManager.h"

RotatingCellImageLayer::RotatingCellImageLayer(CellImageLayerDesc* desc) : CellImageLayerBase(desc)
{
    addThemedImage(desc->resource);
    attachOverlayAnimation();
}

void RotatingCellImageLayer::setHostAngle(float angle)
{
    // The trace prints the layer's address, its name and the angle.
    if (isVerbose())
        debugPrint("%p setting host angle on %s to %f\n", static_cast<void*>(this), layerName().c_str(),
                   static_cast<double>(angle));
    getSceneItem()->setRotation(angle);
}
