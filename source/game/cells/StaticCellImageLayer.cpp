/*
 * Builds the themed image from the descriptor's resource, then adds the overlay animation.
 */
#include "source/game/cells/StaticCellImageLayer.h"

#include "source/data/CellImageLayerDesc.h"

StaticCellImageLayer::StaticCellImageLayer(CellImageLayerDesc* desc) : CellImageLayerBase(desc)
{
    addThemedImage(desc->resource);
    attachOverlayAnimation();
}
