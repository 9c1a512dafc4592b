// The loader of "clickfrenzymeter" elements: every key with a fixed default,
// so one element describes the whole meter; no children.
#pragma once

#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/DataClassLoader.h"

class ClickFrenzyMeterClassLoader : public DataClassLoader<ClickFrenzyMeterClassLoader, ClickFrenzyMeterClass> {
public:
    using DataClassLoader::DataClassLoader;

    void startItem(const engine::Params& attributes) override;
};
