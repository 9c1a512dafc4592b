// The loader of the "tooltipbackgroundset" element: four corner layouts and
// their target points, no children.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmTooltipBackgroundSetClass.h"

class VornhelmTooltipBackgroundSetClassLoader
    : public DataClassLoader<VornhelmTooltipBackgroundSetClassLoader, VornhelmTooltipBackgroundSetClass> {
public:
    using DataClassLoader::DataClassLoader;

    void startItem(const engine::Params& attributes) override
    {
        DataClassLoader::startItem(attributes);
        typedItem->readAttributes(attributes);
    }
};
