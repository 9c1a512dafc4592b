#include "source/game/cells/kinds/CNormalCell.h"

#include "source/data/CellClass.h"

void CNormalCell::setPath(const PathID& id, const std::string& pathClass)
{
    if (dataClass->canHostPaths)
        createPath(id, pathClass);
}
