// Completed networks caught where the level hands them over: while it lives,
// the unlock-processor class "default" is in the given dataset and its slot
// makes StubUnlockProcessors, kept in made. A stub owns no cells, so every
// network an energy cell emits goes to a processor of its own; networks()
// lists them in the order the level handed them over.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/UnlockProcessorClass.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/game/StubUnlockProcessor.h"

#include <vector>

namespace testsupport {

class StubProcessorMaker {
public:
    StubProcessorMaker(DataSet* data, ScopedFactorySlots& slots)
    {
        data->addItem(dataItemKey<UnlockProcessorClass>("default"), processorClass);
        slots.fill<UnlockProcessorClass>([this](UnlockProcessorClass*, void*) -> AbstractClassInstance* {
            RefPtr<StubUnlockProcessor> processor = new StubUnlockProcessor;
            made.push_back(processor);
            return processor.get();
        });
    }
    StubProcessorMaker(const StubProcessorMaker&) = delete;
    StubProcessorMaker& operator=(const StubProcessorMaker&) = delete;

    // Every network handed to the processors, in order.
    std::vector<PathSegmentList> networks() const
    {
        std::vector<PathSegmentList> out;
        for (const RefPtr<StubUnlockProcessor>& processor : made)
            out.insert(out.end(), processor->networks.begin(), processor->networks.end());
        return out;
    }

    RefPtr<UnlockProcessorClass> processorClass = new UnlockProcessorClass;
    std::vector<RefPtr<StubUnlockProcessor>> made;
};

} // namespace testsupport
