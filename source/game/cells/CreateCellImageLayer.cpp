/*
 * Picks the layer class from the descriptor's click behaviour and wraps the new layer in a counted
 * pointer.
 */
#include "source/game/cells/CreateCellImageLayer.h"

#include "source/data/CellImageLayerDesc.h"
#include "source/game/cells/AnimatedCellImageLayer.h"
#include "source/game/cells/RotateThenSnapCellImageLayer.h"
#include "source/game/cells/RotatingCellImageLayer.h"
#include "source/game/cells/StaticCellImageLayer.h"

RefPtr<ICellImageLayer> createCellImageLayer(CellImageLayerDesc* desc)
{
    // A null result means no layer; addLayer then registers nothing under the name.
    if (!desc)
        return nullptr;
    switch (desc->onClick) {
    case CellImageLayerDesc::ONCLICK_NOTHING:
        return RefPtr<ICellImageLayer>(new StaticCellImageLayer(desc));
    case CellImageLayerDesc::ONCLICK_ROTATE:
        return RefPtr<ICellImageLayer>(new RotatingCellImageLayer(desc));
    case CellImageLayerDesc::ONCLICK_ROTATESNAP:
        return RefPtr<ICellImageLayer>(new RotateThenSnapCellImageLayer(desc));
    case CellImageLayerDesc::ONCLICK_ANIMATE:
        return RefPtr<ICellImageLayer>(new AnimatedCellImageLayer(desc));
    // A click value other than the four listed gives no layer.
    default:
        return nullptr;
    }
}
