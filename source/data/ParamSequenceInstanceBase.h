// The walking state of one runtime pool over its parameter sequence: which
// entry the next request takes, and where the pool stands in each selector.
// The sequence class and its entries are shared and read-only; two pools made
// from one class walk and cycle independently. The board's pools inherit it.
#pragma once

#include "engine/Object.h"

#include <cstddef>
#include <map>

namespace engine {
class Params;
}

class ParamSequenceClass;
class ParamSequenceSelector;

class ParamSequenceInstanceBase : public virtual engine::Object {
public:
    // Starts at the class's first entry with no selector places.
    explicit ParamSequenceInstanceBase(ParamSequenceClass* sequenceClass) : sequenceClass(sequenceClass) {}
    ~ParamSequenceInstanceBase() override = default;

    // The set of the entry at the position (wrapped to the first entry when
    // it stands at the end), asked with this pool; the position moves one on.
    // Null for an empty class or an entry that gives nothing.
    engine::Params* takeNextParams();
    // The same without moving the position: a look-ahead. A selector still
    // moves on and a random entry still draws.
    engine::Params* peekNextParams();

    // Index into the class's entries of the entry the next request takes.
    std::size_t position = 0;
    // The index each selector gave this pool last (absent: 0), by identity.
    std::map<const ParamSequenceSelector*, unsigned> selectorIndices;
    ParamSequenceClass* sequenceClass;  // not counted

private:
    engine::Params* paramsAtPosition();
};
