// The base of a runtime object made from a data class of type TClass: it keeps
// a plain pointer to that class, which the object reads its settings from for
// its whole life (the dataset holding the class outlives the object).
#pragma once

#include "source/data/AbstractClassInstance.h"

template <class TClass>
class VornhelmClassInstance : public virtual AbstractClassInstance {
public:
    // The data class behind the typed lookups (instantiateClassAs<T>).
    using DataClassType = TClass;

    explicit VornhelmClassInstance(TClass* dataClass) : dataClass(dataClass) {}
    ~VornhelmClassInstance() override = default;

    TClass* getDataClass() const { return dataClass; }

    TClass* dataClass;  // not counted
};
