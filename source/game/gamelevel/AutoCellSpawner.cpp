/*
 * Drives a level's automatic spawning. The constructor matches the class lists and draws the first
 * check time, update counts that timer down each frame, and check compares the live counts and
 * asks the level to place cells. Counts come fresh from the level through countCellsOfClasses, so
 * setLevel must come before any check; without a level check does nothing and returns false.
 */
#include "source/game/gamelevel/AutoCellSpawner.h"

#include "engine/Random.h"
#include "source/data/CellClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/board/IGameCell.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/ILayeredSceneObject.h"
#include "source/tools/VornhelmDebugManager.h"

#include <algorithm>

AutoCellSpawner::AutoCellSpawner(AutoCellSpawnerClass* spawnerClass)
    : dataClass(spawnerClass ? spawnerClass : new AutoCellSpawnerClass)
{
    const float interval = dataClass->checkInterval;
    // For example, with an interval of 5 and a draw of half of 32767, the first check comes after
    // about 0.1 + 0.5 × 4.9 ≈ 2.55 seconds.
    checkTimer = kFirstCheckEarliest +
                 static_cast<float>(engine::rand()) / 32767.0f * (interval - kFirstCheckEarliest);
    findCellClassesNamed(dataClass->checkClasses, checkClasses);
    findCellClassesNamed(dataClass->equalizeClasses, equalizedClasses);
}

bool AutoCellSpawner::isUsable() const
{
    return !checkClasses.empty() && (dataClass->min > 0 || !equalizedClasses.empty());
}

int AutoCellSpawner::countCheckClasses() const
{
    return countCellsOfClasses(level, checkClasses);
}

int AutoCellSpawner::countEqualizedClasses() const
{
    return countCellsOfClasses(level, equalizedClasses);
}

int AutoCellSpawner::getTarget() const
{
    // With "min" 2 and 5 equalized cells the target is 5; with none equalized it is 2.
    return std::max(dataClass->min, countEqualizedClasses());
}

void AutoCellSpawner::update(float seconds)
{
    // A timer at or below 0 halts the spawner: it never checks again until setCheckTimer sets a
    // positive time. A "checkinterval" of 0 or less therefore stops it after one check.
    if (checkTimer <= 0.0f)
        return;
    checkTimer -= seconds;
    if (checkTimer > 0.0f)
        return;
    // While cells are pending no check runs; the timer is rearmed for a short retry.
    if (level && level->hasPendingCells()) {
        checkTimer = kPendingRetry;
        return;
    }
    check();
    // "shortinterval" is not taken for a failed attempt: the next check
    // comes after the full interval either way.
    checkTimer = dataClass->checkInterval;
}

bool AutoCellSpawner::check()
{
    if (!level)
        return false;
    const int target = getTarget();
    const int count = countCheckClasses();
    // With 3 check cells and a target of 5 it spawns; with 5 or more it returns false.
    if (count >= target)
        return false;
    VornhelmDebugManager* debug = getVornhelmDebugManager();
    const std::vector<std::string> tags(dataClass->spawnTags.begin(), dataClass->spawnTags.end());
    int made = 0;
    for (const std::string& name : dataClass->spawnClasses) {
        // Each spawn class gets one try per check; a class the level cannot place is skipped.
        IGameCell* cell = level->spawnEndpointCell(name, tags);
        if (!cell)
            continue;
        ++made;
        if (!dataClass->fx.empty())
            spawnEffectAtObject(cell->asLayeredSceneObject(), dataClass->fx);
    }
    if (!dataClass->spawnClasses.empty() && made == 0 && debug)
        debug->log("spawn failed because no potential targets were host pots (shouldn't happen)\n");
    // The count check can log after a success: with 3 cells and a target of 5, 3 + 1 < 5 holds
    // whatever was made.
    if ((made == 0 || count + 1 < target) && debug)
        debug->log("spawn failed\n");
    return made > 0;
}
