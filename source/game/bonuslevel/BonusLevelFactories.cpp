/*
 * Registers how the data layer creates bonus levels and their thingy sequences.
 */
#include "source/game/bonuslevel/BonusLevelFactories.h"

#include "source/data/BonusLevelClass.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/FactorySlot.h"
#include "source/game/bonuslevel/BonusLevel.h"
#include "source/game/bonuslevel/BonusLevelThingySequence.h"

void registerBonusLevelFactories()
{
    // Each factory ignores its second argument and returns a new instance for the given class.
    FactorySlot<BonusLevelClass>::fill([](BonusLevelClass* levelClass, void*) -> AbstractClassInstance* {
        return new BonusLevel(levelClass);
    });
    FactorySlot<BonusLevelThingySequenceClass>::fill(
        [](BonusLevelThingySequenceClass* sequenceClass, void*) -> AbstractClassInstance* {
            return new BonusLevelThingySequence(sequenceClass);
        });
}
