// The loader of "cellclass" elements: "baseclass" (everything of the base
// comes first), the attributes merged into the class's own attribute set and
// read from there, then the image layers, random items, energize colours and
// sounds nested in the element.
#pragma once

#include "source/data/CellClass.h"
#include "source/data/CellImageLayerReader.h"
#include "source/data/DataClassLoader.h"

#include <string>

class CellClassLoader : public DataClassLoader<CellClassLoader, CellClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;

    bool onLayers(const engine::Params& attributes);
    bool onLayer(const engine::Params& attributes);
    // "randomitems" / "item": a named item of positive weight joins the class.
    bool onRandomItem(const engine::Params& attributes);
    // "energizemap" / "energizeparms": the record of one colour, replacing
    // what the colour had; none without a colour.
    bool onEnergizeParms(const engine::Params& attributes);
    // "addrandomitems": the colour's items start from the class's as they
    // stand now.
    bool onAddRandomItems(const engine::Params& attributes);
    // "addrandomitems" / "item": an item of the current colour.
    bool onColourRandomItem(const engine::Params& attributes);
    bool onSoundEvent(const engine::Params& attributes);
    bool onSoundLoop(const engine::Params& attributes);

private:
    CellColourReward* currentColourReward();

    CellImageLayerReader layerReader_{CellImageLayerReader::CELL};
    std::string currentColour_;  // set by each "energizeparms"
};
