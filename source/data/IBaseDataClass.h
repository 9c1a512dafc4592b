// A data item that describes a kind of runtime object and makes such objects
// on request.
#pragma once

#include "source/data/IBaseDataItem.h"

class AbstractClassInstance;

class IBaseDataClass : public IBaseDataItem {
public:
    // A new object bound to this class (reference count 0: the caller takes the
    // first reference), or null when the object did not come out valid. The
    // argument is the persisted key of a restored object, null otherwise.
    virtual AbstractClassInstance* createInstance(void* argument) = 0;

protected:
    ~IBaseDataClass() = default;
};
