/*
 * Adds named CellClass items to the dataset and, through a scoped factory slot, builds a TestCell
 * for any class added here, keeping each cell in made.
 */
#include "tests/support/game/TestCellClasses.h"

#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"

namespace testsupport {

TestCellClasses::TestCellClasses(DataSet* set) : set_(set)
{
    slots_.fill<CellClass>([this](CellClass* cellClass, void*) -> AbstractClassInstance* {
        // A class not added here gets nullptr, so the slot makes no cell for it.
        if (!classes_.count(cellClass))
            return nullptr;
        made.push_back(new TestCell(cellClass));
        return made.back().get();
    });
}

CellClass* TestCellClasses::add(const std::string& name)
{
    RefPtr<CellClass> cellClass = new CellClass;
    cellClass->name = name;
    classes_.insert(cellClass.get());
    set_->addItem(dataItemKey<CellClass>(name), cellClass);
    return cellClass.get();
}

} // namespace testsupport
