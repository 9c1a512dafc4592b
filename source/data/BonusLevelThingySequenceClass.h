// The script of a bonus level (the "bonuslevelsequence" element): the kinds
// of thingies that can appear and the timetable of events that start them.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/BonusLevelThingyClass.h"
#include "source/data/BonusLevelThingyEvent.h"
#include "source/data/IBaseDataClass.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class BonusLevelThingySequenceClass : public engine::Object, public IBaseDataClass {
public:
    ~BonusLevelThingySequenceClass() override = default;

    // A new sequence of this class (count 0), or null.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    // Every time at which some event is due, ascending.
    std::set<float> times;
    // Thingy name (as written) -> its kind.
    std::map<std::string, RefPtr<BonusLevelThingyClass>> thingyDefs;
    // Time -> the events due then, in file order (an event is due at most
    // once at each time).
    std::map<float, std::vector<RefPtr<BonusLevelThingyEvent>>> events;
};
