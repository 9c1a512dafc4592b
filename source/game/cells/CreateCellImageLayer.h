// The cell image layer factory: a new layer of the descriptor's kind, or
// null for a kind that is none of the four.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/cells/ICellImageLayer.h"

class CellImageLayerDesc;

RefPtr<ICellImageLayer> createCellImageLayer(CellImageLayerDesc* desc);
