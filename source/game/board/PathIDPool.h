// The runtime pool behind a path-ID pool name: it walks its PathIDPoolClass's
// entries in order (again from the first after the last) and hands out each
// entry's "pathid" turned by its "rotation" (a side number, or "__rand" for a
// fresh random side on every call). The board asks it whenever a path ID text
// names a pool instead of giving side digits.
#pragma once

#include "source/data/ParamSequenceInstanceBase.h"
#include "source/data/PathIDPoolClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/board/PathID.h"

class PathIDPool : public VornhelmClassInstance<PathIDPoolClass>, public ParamSequenceInstanceBase {
public:
    explicit PathIDPool(PathIDPoolClass* poolClass);
    ~PathIDPool() override = default;

    // The next entry's path ID, rotated; "0" for an empty pool, an entry
    // without parameters or with an empty "pathid". The digits are handed
    // out as the data gives them, unchecked.
    PathID nextPathID();
};
