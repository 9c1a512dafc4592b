// Keeps a group of cell classes from crowding the board: asked about a cell
// class a level is about to spawn, it names the class to spawn instead once
// the cells of its check classes on the board have reached its limit ("max",
// capped by the count of its equalized classes when it has any). A level
// makes one per "celllimiter" of its class, one default limiter for its
// endpoints and one per class it limits on request (getLimiter), and walks
// them while limiting a spawn.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/AutoCellLimiterClass.h"
#include "source/data/CellClass.h"

#include <map>
#include <string>
#include <vector>

class INormalGameLevel;

// The cell classes a class list stands for, each once, held counted.
using CellClassRefs = std::map<CellClass*, RefPtr<CellClass>>;

// Adds to out every cell class of the current dataset chain whose name
// contains one of the listed names (compared lower-cased). Only the class's
// own name is matched, never the type part of its key, so a short list name
// such as "c" does not take in every class through "cellclass".
void findCellClassesNamed(const std::vector<std::string>& names, CellClassRefs& out);
// The sum of the level's countCellsOfClass over the classes; 0 without a level.
int countCellsOfClasses(INormalGameLevel* level, const CellClassRefs& classes);

class AutoCellLimiter : public engine::Object {
public:
    // A limiter of a level's rule; the class's lists are matched now.
    explicit AutoCellLimiter(AutoCellLimiterClass* dataClass);
    // A limiter with a class of its own: no class lists, "max" = limit and
    // "converttoclass" = convertTo.
    AutoCellLimiter(int limit, const std::string& convertTo);
    ~AutoCellLimiter() override = default;
    AutoCellLimiter(const AutoCellLimiter&) = delete;
    AutoCellLimiter& operator=(const AutoCellLimiter&) = delete;

    // The level whose cells are counted (not counted).
    void setLevel(INormalGameLevel* owner) { level = owner; }
    INormalGameLevel* getLevel() const { return level; }
    AutoCellLimiterClass* getDataClass() const { return dataClass.get(); }

    // The class joins the check set (null is ignored).
    void addCheckClass(CellClass* cellClass);
    bool isCheckClass(CellClass* cellClass) const { return checkClasses.count(cellClass) > 0; }
    const CellClassRefs& getCheckClasses() const { return checkClasses; }
    const CellClassRefs& getEqualizedClasses() const { return equalizedClasses; }

    // The name to spawn for the wanted class name: "converttoclass" when the
    // limiter converts, which it does only for an existing class of its check
    // set once countCheckClasses has reached getLimit; else the wanted name.
    // A limiter without a convert-to class never converts.
    std::string convertClassName(const std::string& wanted);
    // The cells of the check classes, and of the equalized classes, that the
    // level counts.
    int countCheckClasses() const;
    int countEqualizedClasses() const;
    // "max", or the smaller of "max" and the equalized count when there are
    // equalized classes.
    int getLimit() const;

private:
    RefPtr<AutoCellLimiterClass> dataClass;
    INormalGameLevel* level = nullptr;  // not counted
    CellClassRefs checkClasses;
    CellClassRefs equalizedClasses;
};
