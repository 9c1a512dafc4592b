// Cell classes for board tests: every name added becomes a CellClass item of
// the given dataset, and the cell class's factory slot (for the object's
// scope) makes a StubCell of the kind given with the name. So a level that
// makes its cells through the data, as the real one does, gets stub cells;
// each one made is kept in `made`.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/CellClass.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/game/StubCell.h"

#include <map>
#include <string>
#include <vector>

class DataSet;

namespace testsupport {

class StubCellClasses {
public:
    explicit StubCellClasses(DataSet* set);
    StubCellClasses(const StubCellClasses&) = delete;
    StubCellClasses& operator=(const StubCellClasses&) = delete;

    // A class of that name whose cells are stub cells of the kind, named
    // after the class.
    void add(const std::string& name, StubCell::Kind kind = {});

    std::vector<RefPtr<StubCell>> made;  // in the order made

private:
    DataSet* set_;
    ScopedFactorySlots slots_;
    std::map<const CellClass*, StubCell::Kind> kinds_;
};

} // namespace testsupport
