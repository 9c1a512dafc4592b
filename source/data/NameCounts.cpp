/*
 * Checks count coverage by erasing each matched name from a copy of needed; any name left over was
 * never available.
 */
#include "source/data/NameCounts.h"

bool fitsCountLimits(const NameCounts& needed, const NameCounts& available)
{
    NameCounts missing = needed;
    for (const auto& [name, count] : available) {
        auto it = missing.find(name);
        if (it == missing.end())
            continue;
        if (it->second > count)
            return false;
        missing.erase(it);
    }
    return missing.empty();
}
