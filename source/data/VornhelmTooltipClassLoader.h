// The loader of the "tooltip" element: a tooltip may start as a copy of an
// earlier one ("baseclass"), keeps its own name and reads its own values over
// the copy; its list of tooltips marked seen is never inherited.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmTooltipClass.h"

class VornhelmTooltipClassLoader : public DataClassLoader<VornhelmTooltipClassLoader, VornhelmTooltipClass> {
public:
    using DataClassLoader::DataClassLoader;

    void startItem(const engine::Params& attributes) override;
};
