// The slot side of a stand-in for a persisted game object: fillSlot makes
// the data class's slot build stand-ins (from the persisted key and the data
// class) for a ScopedFactorySlots' scope, and made() is the last one built,
// cleared when that one goes (the stand-in's destructor calls forgetMade).
//
//     class StandInMap : ..., public MadeBySlot<StandInMap, VornhelmMapClass>
#pragma once

#include "engine/PersistKey.h"
#include "source/data/AbstractClassInstance.h"
#include "tests/support/ScopedFactorySlots.h"

namespace testsupport {

template <class TStandIn, class TClass>
class MadeBySlot {
public:
    static void fillSlot(ScopedFactorySlots& slots)
    {
        slots.fill<TClass>([](TClass* dataClass, void* key) -> AbstractClassInstance* {
            auto* standIn = new TStandIn(static_cast<engine::PersistKey*>(key), dataClass);
            made() = standIn;
            return standIn;
        });
    }
    static TStandIn*& made()
    {
        static TStandIn* last = nullptr;
        return last;
    }

protected:
    void forgetMade(const TStandIn* standIn)
    {
        if (made() == standIn)
            made() = nullptr;
    }
};

} // namespace testsupport
