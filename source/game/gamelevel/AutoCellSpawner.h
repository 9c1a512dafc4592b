// Keeps some cell classes on a level's board: at every check (a random
// first one within "checkinterval", then one per "checkinterval") it counts
// the cells of its check classes and, when they fall short of the target
// (the larger of "min" and the count of its equalized classes), has the
// level place one cell of each of its spawn classes on a pot with one of its
// spawn tags. The level keeps only usable spawners and updates them in play.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/AutoCellSpawnerClass.h"
#include "source/game/gamelevel/AutoCellLimiter.h"

#include <string>
#include <vector>

class INormalGameLevel;

class AutoCellSpawner : public engine::Object {
public:
    // Seconds until the next check while the level has cells pending.
    static constexpr float kPendingRetry = 0.1f;
    // The first check comes at a random time between this and "checkinterval".
    static constexpr float kFirstCheckEarliest = 0.1f;

    // The class's lists are matched now; the first check is drawn.
    explicit AutoCellSpawner(AutoCellSpawnerClass* dataClass);
    ~AutoCellSpawner() override = default;
    AutoCellSpawner(const AutoCellSpawner&) = delete;
    AutoCellSpawner& operator=(const AutoCellSpawner&) = delete;

    // The level whose cells are counted and which spawns (not counted).
    void setLevel(INormalGameLevel* owner) { level = owner; }
    AutoCellSpawnerClass* getDataClass() const { return dataClass.get(); }

    // Something to watch and a target to reach: check classes, and "min"
    // above 0 or equalized classes.
    bool isUsable() const;
    // Counts the check timer down while it is above 0 and checks when it
    // runs out: a retry in kPendingRetry while the level has pending cells,
    // else one check and the next in "checkinterval". A failed attempt
    // waits the full interval too.
    void update(float seconds);
    // The check: spawns one cell of every spawn class when the check count
    // is below the target. Answers whether it spawned any cell.
    bool check();

    int countCheckClasses() const;
    int countEqualizedClasses() const;
    // max("min", countEqualizedClasses()).
    int getTarget() const;
    float getCheckTimer() const { return checkTimer; }
    void setCheckTimer(float seconds) { checkTimer = seconds; }
    const CellClassRefs& getCheckClasses() const { return checkClasses; }
    const CellClassRefs& getEqualizedClasses() const { return equalizedClasses; }

private:
    RefPtr<AutoCellSpawnerClass> dataClass;
    INormalGameLevel* level = nullptr;  // not counted
    float checkTimer = 0.0f;
    CellClassRefs checkClasses;
    CellClassRefs equalizedClasses;
};
