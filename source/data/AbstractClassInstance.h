// The root of every runtime object made by a data class: the object is kept
// only while its valid flag, set by this constructor, stays true.
#pragma once

#include "engine/Interface.h"

class AbstractClassInstance : public virtual engine::Interface {
public:
    AbstractClassInstance() = default;
    virtual ~AbstractClassInstance() = default;

    bool isValid() const { return valid; }

    bool valid = true;
};
