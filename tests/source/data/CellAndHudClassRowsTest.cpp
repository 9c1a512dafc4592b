// The loader rows of the cell, reward, scoring-event, HUD and character
// classes, and the objects their classes make through their factory slots:
// bound to the class, an invalid one destroyed; the random reward choice is
// a plain item that makes nothing.

#include "source/data/CellClass.h"
#include "source/data/CellClassLoader.h"
#include "source/data/CellRewardClass.h"
#include "source/data/CellRewardClassLoader.h"
#include "source/data/CellRewardRandomClass.h"
#include "source/data/CellRewardRandomClassLoader.h"
#include "source/data/CellRewardSequenceClass.h"
#include "source/data/CellRewardSequenceClassLoader.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/ClickFrenzyMeterClassLoader.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/CoinScaleClassLoader.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/GameTimerClass.h"
#include "source/data/GameTimerClassLoader.h"
#include "source/data/LoaderRegistry.h"
#include "source/data/MidasDudeClass.h"
#include "source/data/MidasDudeClassLoader.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/data/VornhelmHUDClassLoader.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/data/VornhelmScoringEventClassLoader.h"
#include "tests/source/data/DataFileTest.h"
#include "tests/source/data/SlotInstanceTest.h"

#include <gtest/gtest.h>

#include <string>

// Each class is paired with a minimal element named x for the slot tests.
VH_SLOT_ELEMENT(CellClass, R"xml(<cellclass name="x"/>)xml");
VH_SLOT_ELEMENT(CellRewardClass, R"xml(<cellreward name="x"/>)xml");
VH_SLOT_ELEMENT(CellRewardSequenceClass, R"xml(<cellrewardsequence name="x"/>)xml");
VH_SLOT_ELEMENT(VornhelmScoringEventClass, R"xml(<scoringevent name="x"/>)xml");
VH_SLOT_ELEMENT(CoinScaleClass, R"xml(<coinscale name="x"/>)xml");
VH_SLOT_ELEMENT(ClickFrenzyMeterClass, R"xml(<clickfrenzymeter name="x"/>)xml");
VH_SLOT_ELEMENT(GameTimerClass, R"xml(<gametimer name="x"/>)xml");
// The HUD element also carries a layoutfile next to its name.
VH_SLOT_ELEMENT(VornhelmHUDClass, R"xml(<hudclass name="x" layoutfile="hud.xml"/>)xml");
VH_SLOT_ELEMENT(MidasDudeClass, R"xml(<midasdudeclass name="x"/>)xml");

namespace {

using datatest::DataFileTest;

// Tags and class names differ for most rows: hudclass loads vornhelmhudclass, and cellreward loads
// cellrewardclass. midasdudeclass and cellclass use the same text for both.
TEST(CellAndHudClassRows, EachTagAndClassNameGivesTheClassesLoader)
{
    datatest::expectLoaderRows({
        {"midasdudeclass", "midasdudeclass", &MidasDudeClassLoader::create},
        {"hudclass", "vornhelmhudclass", &VornhelmHUDClassLoader::create},
        {"cellclass", "cellclass", &CellClassLoader::create},
        {"cellreward", "cellrewardclass", &CellRewardClassLoader::create},
        {"cellrewardsequence", "cellrewardsequenceclass", &CellRewardSequenceClassLoader::create},
        {"cellrewardrandom", "cellrewardrandomclass", &CellRewardRandomClassLoader::create},
        {"clickfrenzymeter", "clickfrenzymeterclass", &ClickFrenzyMeterClassLoader::create},
        {"scoringevent", "vornhelmscoringeventclass", &VornhelmScoringEventClassLoader::create},
        {"coinscale", "coinscaleclass", &CoinScaleClassLoader::create},
        {"gametimer", "gametimerclass", &GameTimerClassLoader::create},
    });
}


// Typed fixture running the shared slot checks for each cell and HUD class.
template <class TClass>
class SlotInstances : public datatest::SlotInstanceTest<TClass> {};

using CellAndHudSlotClasses = ::testing::Types<CellClass, CellRewardClass, CellRewardSequenceClass,
                                               VornhelmScoringEventClass, CoinScaleClass, ClickFrenzyMeterClass,
                                               GameTimerClass, VornhelmHUDClass, MidasDudeClass>;
// cellrewardrandomclass has a loader row but is not in these types, since the test at the end
// checks that it makes nothing.
TYPED_TEST_SUITE(SlotInstances, CellAndHudSlotClasses);

TYPED_TEST(SlotInstances, TheClassMakesItsObjectByNameThroughItsSlot)
{
    this->checkMadeThroughSlot();
}

// Uses the plain data-file fixture, because this case needs one loaded set and no typed class.
TEST_F(DataFileTest, ARandomRewardChoiceIsAPlainItemThatMakesNothing)
{
    RefPtr<DataSet> set = loadText(R"xml(<vornhelmdata><cellrewardrandom name="x"/></vornhelmdata>)xml");
    // Pushes the loaded set so that the lookups below, which take no set, search it.
    stack().push(set.get(), "");
    ASSERT_NE(findDataItemAs<CellRewardRandomClass>("x"), nullptr);
    DataErrorSuppression quiet;
    // instantiateClass takes the "class / name" key and returns nullptr for the random reward
    // choice. Error output is suppressed while it does.
    EXPECT_EQ(instantiateClass(nullptr, "cellrewardrandomclass / x", nullptr), nullptr);
}

} // namespace
