/*
 * Matches a limiter's class lists to cell classes once, at construction, and then answers each
 * spawn question by counting afresh through the level, so the answer follows cells as they come
 * and go. setLevel must come before any count. Without a level every count is 0. The limit is then
 * "max" with no equalized classes and 0 with some, so a check class still converts whenever that
 * limit is 0 or less.
 */
#include "source/game/gamelevel/AutoCellLimiter.h"

#include "engine/StringUtil.h"
#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/game/INormalGameLevel.h"

#include <algorithm>
#include <set>

void findCellClassesNamed(const std::vector<std::string>& names, CellClassRefs& out)
{
    // Searching under the cell class type prefix keeps items of other data types out of the
    // candidates.
    const std::string typePrefix = dataClassTypeName<CellClass>() + " / ";
    for (const std::string& listed : names) {
        std::string trimmed;
        // Trimming and lower-casing lets " Gem " match a class named "gem".
        trimCopy(listed, trimmed);
        const std::string name = toLowerCopy(trimmed);
        // A blank entry is skipped, because an empty name is a substring of every class name and
        // would take in every class.
        if (name.empty())
            continue;
        std::set<IBaseDataItem*> items;
        findDataItems(items, typePrefix, name);
        for (IBaseDataItem* item : items) {
            // Items under the prefix that are not CellClass objects are dropped by the cast.
            auto* cellClass = dynamic_cast<CellClass*>(item);
            if (cellClass && toLowerCopy(cellClass->name).find(name) != std::string::npos)
                out.emplace(cellClass, RefPtr<CellClass>(cellClass));
        }
    }
}

int countCellsOfClasses(INormalGameLevel* level, const CellClassRefs& classes)
{
    if (!level)
        return 0;
    int count = 0;
    for (const auto& [cellClass, held] : classes)
        count += level->countCellsOfClass(cellClass);
    return count;
}

AutoCellLimiter::AutoCellLimiter(AutoCellLimiterClass* limiterClass)
    : dataClass(limiterClass ? limiterClass : new AutoCellLimiterClass)
{
    findCellClassesNamed(dataClass->checkClasses, checkClasses);
    findCellClassesNamed(dataClass->equalizeClasses, equalizedClasses);
}

AutoCellLimiter::AutoCellLimiter(int limit, const std::string& convertTo)
    : dataClass(new AutoCellLimiterClass)
{
    dataClass->max = limit;
    dataClass->convertToClass = convertTo;
}

void AutoCellLimiter::addCheckClass(CellClass* cellClass)
{
    if (cellClass)
        checkClasses.emplace(cellClass, RefPtr<CellClass>(cellClass));
}

int AutoCellLimiter::countCheckClasses() const
{
    return countCellsOfClasses(level, checkClasses);
}

int AutoCellLimiter::countEqualizedClasses() const
{
    return countCellsOfClasses(level, equalizedClasses);
}

int AutoCellLimiter::getLimit() const
{
    if (equalizedClasses.empty())
        return dataClass->max;
    // With max 5 and 3 equalized cells on the board, the limit is 3.
    return std::min(dataClass->max, countEqualizedClasses());
}

std::string AutoCellLimiter::convertClassName(const std::string& wanted)
{
    // Without a convert-to class the lookup and the counts are skipped.
    if (dataClass->convertToClass.empty())
        return wanted;
    CellClass* cellClass = nullptr;
    {
        // The suppression lives only in this block, so a wanted name that is no class reports
        // nothing.
        DataErrorSuppression quiet;
        cellClass = findDataItemAs<CellClass>(wanted);
    }
    if (!cellClass || !isCheckClass(cellClass))
        return wanted;
    // With 4 check cells and a limit of 4 the spawn converts; with 3 cells it keeps the wanted
    // name.
    return countCheckClasses() >= getLimit() ? dataClass->convertToClass : wanted;
}
