// The loader of the "journalclass" element: every attribute with its fixed
// default, no children.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmJournalClass.h"

class VornhelmJournalClassLoader : public DataClassLoader<VornhelmJournalClassLoader, VornhelmJournalClass> {
public:
    using DataClassLoader::DataClassLoader;

    void startItem(const engine::Params& attributes) override
    {
        DataClassLoader::startItem(attributes);
        typedItem->readAttributes(attributes);
    }
};
