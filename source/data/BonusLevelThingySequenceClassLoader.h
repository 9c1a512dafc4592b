// The loader of "bonuslevelsequence" elements: a name, then "thingydef"
// children (kinds of thingies, a nameless one dropped) and "thingyevent"
// children (each due at every one of its "times", following the motion path
// of its "spline" file when it names one).
#pragma once

#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/DataClassLoader.h"

class BonusLevelThingySequenceClassLoader
    : public DataClassLoader<BonusLevelThingySequenceClassLoader, BonusLevelThingySequenceClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    bool onThingyDef(const engine::Params& attributes);
    bool onThingyEvent(const engine::Params& attributes);
};
