// The marker interface of everything a dataset stores; it is counted through
// the one count of the object that implements it.
#pragma once

#include "engine/Interface.h"

class IBaseDataItem : public virtual engine::Interface {
protected:
    ~IBaseDataItem() = default;
};
