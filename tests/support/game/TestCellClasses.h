// Cell classes whose cells are TestCells, for tests of the cell base: every
// name added becomes a CellClass item of the given dataset (returned for
// tuning), and for the object's scope the cell class's factory slot makes a
// TestCell of any class added here. Each cell made is kept in `made`.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/CellClass.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/game/TestCell.h"

#include <set>
#include <string>
#include <vector>

class DataSet;

namespace testsupport {

class TestCellClasses {
public:
    explicit TestCellClasses(DataSet* set);
    TestCellClasses(const TestCellClasses&) = delete;
    TestCellClasses& operator=(const TestCellClasses&) = delete;

    // A class of that name (its fields at their defaults) in the dataset.
    CellClass* add(const std::string& name);

    std::vector<RefPtr<TestCell>> made;  // in the order made

private:
    DataSet* set_;
    ScopedFactorySlots slots_;
    std::set<const CellClass*> classes_;
};

} // namespace testsupport
