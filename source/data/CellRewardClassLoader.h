// The loader of "cellreward" elements: "baseclass" (the base copied whole),
// the sound and statistics lists, the score event, then the reward's own
// image layers and the actions of its preparing and giving timelines.
#pragma once

#include "source/data/CellImageLayerReader.h"
#include "source/data/CellRewardClass.h"
#include "source/data/DataClassLoader.h"

class CellRewardClassLoader : public DataClassLoader<CellRewardClassLoader, CellRewardClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;

    bool onLayers(const engine::Params& attributes);
    bool onLayer(const engine::Params& attributes);
    bool onPrepareAction(const engine::Params& attributes);
    bool onGiveAction(const engine::Params& attributes);

private:
    CellImageLayerReader layerReader_{CellImageLayerReader::REWARD};
};
