// One entry of a parameter sequence: asked by a walking pool, it answers an
// attribute set (cell class, path ID, ...) or none. Entries belong to their
// sequence class and are shared by every pool made from it; whatever changes
// per pool lives in the pool's ParamSequenceInstanceBase.
#pragma once

#include "engine/Object.h"

namespace engine {
class Params;
}

class ParamSequenceInstanceBase;

class ParamSequenceEntryBase : public engine::Object {
public:
    ~ParamSequenceEntryBase() override = default;

    // The set for this request of the asking pool (which may be null); the
    // entry keeps owning it. Null when the entry has nothing to give.
    virtual engine::Params* getParams(ParamSequenceInstanceBase* instance) = 0;
};
