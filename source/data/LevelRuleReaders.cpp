/*
 * Builds a level's spawner and limiter rule objects from element attributes, each field taking its
 * attribute or a fixed default; the path limiter instead writes into a map the caller owns.
 */
#include "source/data/LevelRuleReaders.h"

#include "engine/Params.h"
#include "engine/StringUtil.h"
#include "source/data/PathSides.h"

#include <vector>

namespace {

// Splits the comma-separated attribute into the list; a missing key is read as the empty string.
void readClassList(const engine::Params& attributes, const char* key, std::vector<std::string>& list)
{
    splitCommaList(attributes.getString(key, ""), list);
}

} // namespace

RefPtr<AutoCellSpawnerClass> readAutoSpawner(const engine::Params& attributes)
{
    RefPtr<AutoCellSpawnerClass> spawner(new AutoCellSpawnerClass);
    readClassList(attributes, "checkclasses", spawner->checkClasses);
    readClassList(attributes, "spawnclasses", spawner->spawnClasses);
    readClassList(attributes, "equalizeclasses", spawner->equalizeClasses);
    spawner->checkInterval = attributes.getFloat("checkinterval", 2.0f);
    // Read after checkinterval so that its default follows it: checkinterval 8 with no
    // shortinterval gives 8 * 0.25 = 2.
    spawner->shortInterval = attributes.getFloat("shortinterval", spawner->checkInterval * 0.25f);
    spawner->min = attributes.getInt("min", 0);
    spawner->fx = attributes.getString("fx", "");
    splitCommaList(attributes.getString("spawntags", "__default"), spawner->spawnTags, true);
    return spawner;
}

RefPtr<AutoCellLimiterClass> readCellLimiter(const engine::Params& attributes)
{
    RefPtr<AutoCellLimiterClass> limiter(new AutoCellLimiterClass);
    readClassList(attributes, "checkclasses", limiter->checkClasses);
    readClassList(attributes, "equalizeclasses", limiter->equalizeClasses);
    limiter->max = attributes.getInt("max", 100);
    limiter->convertToClass = attributes.getString("converttoclass", "normal");
    return limiter;
}

void readPathIdLimiter(const engine::Params& attributes, PathIdLimits& limits)
{
    const std::string pathId = attributes.getString("pathid", "");
    const int max = attributes.getInt("max", 0);
    if (pathId.empty() || max < 0)
        return;
    // One entry per rotation, so the limit applies to the path ID in any of its rotations;
    // rotations that give the same digits overwrite one key with the same max.
    for (int rotation = 0; rotation < kPathSideCount; ++rotation)
        limits[rotatePathIDDigits(pathId, rotation)] = max;
}
