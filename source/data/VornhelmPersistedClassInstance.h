// The base of a runtime object whose state is saved between runs: besides its
// data class it holds, counted, the persisted key it reads and writes its
// state under (none is allowed), and releases it when it goes. Restoring
// hands the key to the data class's createInstance as its argument, an
// engine::PersistKey* passed as void*.
#pragma once

#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "source/data/VornhelmClassInstance.h"

template <class TClass>
class VornhelmPersistedClassInstance : public VornhelmClassInstance<TClass> {
public:
    VornhelmPersistedClassInstance(engine::PersistKey* key, TClass* dataClass)
        : VornhelmClassInstance<TClass>(dataClass), persistKey(key)
    {
    }
    ~VornhelmPersistedClassInstance() override = default;

    engine::PersistKey* getPersistKey() const { return persistKey.get(); }

    RefPtr<engine::PersistKey> persistKey;
};
