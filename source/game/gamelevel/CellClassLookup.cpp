/*
 * The suppression object is scoped to this function, so reports are silenced only for the one
 * lookup and return when it ends.
 */
#include "source/game/gamelevel/CellClassLookup.h"

#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"

CellClass* findCellClassQuietly(const std::string& name)
{
    if (name.empty())
        return nullptr;
    DataErrorSuppression quiet;
    return findDataItemAs<CellClass>(name);
}
