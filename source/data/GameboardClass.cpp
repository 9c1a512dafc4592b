/*
 * Creates boards through the factory slot and answers layout questions. findSpanClass gives a
 * placement's span class, getEntryHeight turns that into a row count, and getExtents folds every
 * placement's position and height into a bounding box.
 */
#include "source/data/GameboardClass.h"

#include "source/data/FactorySlot.h"

#include <algorithm>
#include <climits>

AbstractClassInstance* GameboardClass::createInstance()
{
    return FactorySlot<GameboardClass>::create(this, nullptr);
}

AbstractClassInstance* GameboardClass::createInstance(void*)
{
    return createInstance();
}

const VSpanClass* GameboardClass::findSpanClass(const VSpanInstance& entry) const
{
    if (entry.singlePot)
        return nullptr;
    const auto it = vspanClasses.find(entry.spanClass);
    return it != vspanClasses.end() ? it->second.get() : nullptr;
}

int GameboardClass::getEntryHeight(const VSpanInstance& entry) const
{
    if (entry.singlePot)
        return 1;
    const VSpanClass* span = findSpanClass(entry);
    // The pot count is capped at INT_MAX before the cast, so a huge count cannot turn into a
    // negative height.
    return span ? static_cast<int>(std::min<std::size_t>(span->pots.size(), INT_MAX)) : 0;
}

void GameboardClass::getExtents(int& lowestColumn, int& lowestRow, int& highestColumn, int& highestRow) const
{
    lowestColumn = 10000;
    lowestRow = 10000;
    highestColumn = -10000;
    // Held as long long because a row near INT_MAX plus its height could exceed int. For example,
    // row 5 with a 3-pot span fills rows 5 to 7.
    long long highest = -10000;
    for (const RefPtr<VSpanInstance>& entry : layout) {
        // Null layout entries are skipped and do not widen the extents.
        if (!entry)
            continue;
        lowestColumn = std::min(lowestColumn, entry->pos.x);
        lowestRow = std::min(lowestRow, entry->pos.y);
        highestColumn = std::max(highestColumn, entry->pos.x);
        highest = std::max(highest, static_cast<long long>(entry->pos.y) + getEntryHeight(*entry) - 1);
    }
    highestRow = static_cast<int>(std::min<long long>(highest, INT_MAX));
}
