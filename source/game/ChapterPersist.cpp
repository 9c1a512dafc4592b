/*
 * Loads and saves a chapter's progress values in its key; load always resets first, and save
 * writes nothing without a key.
 */
#include "source/game/ChapterPersist.h"

void ChapterPersist::load(engine::PersistKey* key, const std::string& defaultLevel)
{
    // The reset comes before the null check, so a null key leaves the defaults and not values left
    // from an earlier load.
    currentLevel = defaultLevel;
    buildingPersist.clear();
    bufferedWorldPoints.clear();
    if (!key)
        return;
    currentLevel = key->getString(kCurrentLevel, defaultLevel);
    buildingPersist = key->getString(kBuildingPersist, "");
    key->getIntMap(kBufferedWorldPoints, bufferedWorldPoints);
}

void ChapterPersist::save(engine::PersistKey* key) const
{
    if (!key)
        return;
    key->setString(kBuildingPersist, buildingPersist);
    key->setString(kCurrentLevel, currentLevel);
    key->setIntMap(kBufferedWorldPoints, bufferedWorldPoints);
    key->seal();
}
