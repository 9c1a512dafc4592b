/*
 * Each added name becomes a CellClass item of the dataset, with its stub kind keyed by the class
 * pointer; the filled CellClass slot looks that pointer up to make StubCells, held in made.
 */
#include "tests/support/game/StubCellClasses.h"

#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"

namespace testsupport {

StubCellClasses::StubCellClasses(DataSet* set) : set_(set)
{
    slots_.fill<CellClass>([this](CellClass* cellClass, void*) -> AbstractClassInstance* {
        const auto it = kinds_.find(cellClass);
        // Classes not added here make nothing.
        if (it == kinds_.end())
            return nullptr;
        made.push_back(new StubCell(cellClass, it->second));
        return made.back().get();
    });
}

void StubCellClasses::add(const std::string& name, StubCell::Kind kind)
{
    RefPtr<CellClass> cellClass = new CellClass;
    cellClass->name = name;
    kind.name = name;
    kinds_[cellClass.get()] = kind;
    set_->addItem(dataItemKey<CellClass>(name), cellClass);
}

} // namespace testsupport
