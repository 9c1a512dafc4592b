// The loader rows of the level, bonus-level, unlock-processor and campaign
// classes, and the objects their classes make through their factory slots:
// bound to the class, an invalid one destroyed.

#include "source/data/BonusLevelClass.h"
#include "source/data/BonusLevelClassLoader.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/BonusLevelThingySequenceClassLoader.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameLevelClassLoader.h"
#include "source/data/LoaderRegistry.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/data/UnlockProcessorClassLoader.h"
#include "source/data/VornhelmBuildingClassLoader.h"
#include "source/data/VornhelmChapterClassLoader.h"
#include "source/data/VornhelmMapClassLoader.h"
#include "tests/source/data/SlotInstanceTest.h"

#include <gtest/gtest.h>

#include <string>

// Pairs each class with an element of its tag that carries only the name x, for the slot tests
// below.
VH_SLOT_ELEMENT(UnlockProcessorClass, R"xml(<unlockprocessor name="x"/>)xml");
VH_SLOT_ELEMENT(BonusLevelClass, R"xml(<bonuslevel name="x"/>)xml");
VH_SLOT_ELEMENT(GameLevelClass, R"xml(<gamelevel name="x"/>)xml");
VH_SLOT_ELEMENT(BonusLevelThingySequenceClass, R"xml(<bonuslevelsequence name="x"/>)xml");

namespace {

// Checks the registry's tag and class-name indexes, and the rows of the campaign classes.
TEST(CampaignClassRows, EachTagAndClassNameGivesTheClassesLoader)
{
    // Both indexes count the rows of every data class, here 38 each.
    const LoaderRegistry& registry = getLoaderRegistry();
    // Every data class of the game has its row now.
    EXPECT_EQ(registry.getByTag().size(), 38u);
    EXPECT_EQ(registry.getByClassName().size(), 38u);
    // Each row gives the tag, the lower-case class name and the loader's create function. Chapter,
    // map and building rows are checked here although those classes are not in the slot types
    // below.
    datatest::expectLoaderRows({
        {"unlockprocessor", "unlockprocessorclass", &UnlockProcessorClassLoader::create},
        {"bonuslevel", "bonuslevelclass", &BonusLevelClassLoader::create},
        {"bonuslevelsequence", "bonuslevelthingysequenceclass", &BonusLevelThingySequenceClassLoader::create},
        {"gamelevel", "gamelevelclass", &GameLevelClassLoader::create},
        {"chapter", "vornhelmchapterclass", &VornhelmChapterClassLoader::create},
        {"mapclass", "vornhelmmapclass", &VornhelmMapClassLoader::create},
        {"buildingscript", "vornhelmbuildingclass", &VornhelmBuildingClassLoader::create},
    });
}


// Runs the shared slot checks once for each campaign class.
template <class TClass>
class CampaignSlotInstances : public datatest::SlotInstanceTest<TClass> {};

using CampaignSlotClasses =
    ::testing::Types<UnlockProcessorClass, BonusLevelClass, BonusLevelThingySequenceClass, GameLevelClass>;
// Only these four classes go through the slot check.
TYPED_TEST_SUITE(CampaignSlotInstances, CampaignSlotClasses);

TYPED_TEST(CampaignSlotInstances, TheClassMakesItsObjectByNameThroughItsSlot)
{
    this->checkMadeThroughSlot();
}

} // namespace
