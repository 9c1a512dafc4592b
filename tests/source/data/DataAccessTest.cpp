// Data access by name: lookups and instantiation from the stack's top, the
// typed family, the four reports with their exact texts, suppressing them per
// thread, the current theme, game strings and class type names.

#include "dxdriver/RegistryKey.h"
#include "engine/Image.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameStringClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "tests/source/data/FakeDataClasses.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ScopedFactorySlots.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using datatest::FakeObject;
using datatest::FakePersistedObject;
using datatest::OtherFakeObject;
using testsupport::errorOf;

// The whole text of a report about the key at the line.
std::string reportText(const std::string& message, int line)
{
    // For example, reportText("X", 21) gives "X", a blank line, then "ERROR LOCATION:
    // source/data/DataAccess(21)".
    return message + "\n\nERROR LOCATION:   source/data/DataAccess(" + std::to_string(line) + ")";
}

std::string missing(const std::string& key)
{
    // The key goes in exactly as passed, so the report keeps its case and spacing (see the first
    // report case).
    return reportText("COULD NOT LOAD REQUESTED ITEM \"" + key + "\"", 21);
}

// The bottom set holds the strings and a fake class; the top set is empty,
// so every hit comes through the chain.
class DataAccess : public testsupport::DataSetStackTest {
protected:
    DataAccess()
    {
        // Reset per test because the destruction tests expect exactly one fake destroyed.
        datatest::g_fakesDestroyed = 0;
        RefPtr<DataSet> bottom = new DataSet("bottom", false);
        bottom->addItem("gamestringclass / hello", new GameStringClass("Hello there"));
        // The set holds the fixture's own madeClass, so lookups can be checked by pointer against
        // it.
        bottom->addItem(dataItemKey<FakeSlotClass>("made"), madeClass.get());
        bottom->addItem(dataItemKey<FakePersistedClass>("saved"), new FakePersistedClass);
        // A FakeSlotClass filed under a game-string key, so typed lookups can land on an item of
        // the wrong class.
        bottom->addItem("gamestringclass / impostor", new FakeSlotClass);
        stack().push(bottom.get(), "base");
        // Names "base" and "level" tag the two pushes.
        stack().push(new DataSet("top", false), "level");
        // Both factory slots are filled here; the empty-slot cases empty the FakeSlotClass slot
        // again inside their call.
        slots.fill<FakeSlotClass>(&datatest::makeFake);
        slots.fill<FakePersistedClass>(&datatest::makePersistedFake);
    }

    // Member initializers run before the constructor body, so madeClass exists when the body adds
    // it to the bottom set.
    RefPtr<FakeSlotClass> madeClass = new FakeSlotClass;
    testsupport::ScopedFactorySlots slots;
};

struct ReportCase {
    const char* name;
    // Runs with the fixture and its slots, so a case can change the fixture's state before
    // calling.
    std::function<void(DataAccess&, testsupport::ScopedFactorySlots&)> call;
    std::string report;  // "" for none
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const ReportCase& c, std::ostream* os)
{
    *os << c.name;
}

const ReportCase kReportCases[] = {
    {"MissingItemNamesTheKeyAsWritten",
     [](auto&, auto&) { findDataItem(nullptr, "GameStringClass / Nobody "); },
     missing("GameStringClass / Nobody ")},
    {"PlainItemIsNoDataClass",
     [](auto&, auto&) { instantiateClass(nullptr, "GameStringClass / Hello", nullptr); },
     reportText("COULD NOT CONVERT DATA ITEM TO DATA CLASS \"GameStringClass / Hello\"", 28)},
    {"ItemOfAnotherClassIsNoDataClassOfTheType",
     [](auto&, auto&) { findDataItemAs<GameStringClass>("impostor"); },
     reportText("COULD NOT CONVERT DATA ITEM TO DATA CLASS \"gamestringclass / impostor\"", 28)},
    {"WrongRuntimeType",
     [](auto&, auto&) { instantiateClassAs<OtherFakeObject>("made"); },
     reportText("COULD NOT CONVERT BASE INSTANCE TO DERIVED INSTANCE (class:\"fakeslotclass / made\")", 35)},
    {"EmptySlot",
     [](auto&, auto& slots) {
         // The template keyword is needed because slots is a generic-lambda parameter, so its type
         // is dependent.
         slots.template empty<FakeSlotClass>();
         instantiateClass(nullptr, "fakeslotclass / made", nullptr);
     },
     reportText("COULD NOT INSTANTIATE CLASS \"fakeslotclass / made\"", 42)},
    {"NoTypeReportAfterAFailedInstantiation",
     [](auto&, auto& slots) {
         slots.template empty<FakeSlotClass>();
         // Only the instantiation report is expected; no conversion report follows the failed
         // instantiation.
         instantiateClassAs<OtherFakeObject>("made");
     },
     reportText("COULD NOT INSTANTIATE CLASS \"fakeslotclass / made\"", 42)},
    {"ThemeOfAnEmptyStack",
     [](auto&, auto&) {
         // With no sets left, the theme lookup reports the missing key "THEME".
         getDataSetStack().removeAll();
         getCurrentTheme();
     },
     missing("THEME")},
    {"SetFlagSilencesEveryReport",
     [](auto&, auto&) {
         // One guard covers all five calls, and each must return null without a report.
         DataErrorSuppression quiet;
         EXPECT_EQ(findDataItem(nullptr, "gamestringclass / nobody"), nullptr);
         EXPECT_EQ(instantiateClass(nullptr, "gamestringclass / hello", nullptr), nullptr);
         EXPECT_EQ(findDataItemAs<GameStringClass>("impostor"), nullptr);
         EXPECT_EQ(instantiateClassAs<OtherFakeObject>("made"), nullptr);
         EXPECT_EQ(findGameString("nobody"), nullptr);
     },
     ""},
    {"PoppedFlagSilencesNothing",
     [](auto&, auto&) {
         // The pop restores the level found before the push, so the lookup below reports.
         pushDataErrorSuppression(1);
         popDataErrorSuppression();
         findDataItem(nullptr, "gamestringclass / nobody");
     },
     missing("gamestringclass / nobody")},
    {"ZeroFlagOnTopSilencesNothing",
     [](auto&, auto&) {
         DataErrorSuppression quiet;
         // The innermost flag governs: a zero pushed over a set flag silences nothing.
         DataErrorSuppression loud(0);
         findDataItem(nullptr, "gamestringclass / nobody");
     },
     missing("gamestringclass / nobody")},
    {"GuardDropsItsFlagWhenAnErrorPassesThrough",
     [](auto&, auto&) {
         // The case expects that leaving the guard by exception restores the state found when the
         // guard was built, which drops the unbalanced push as well.
         try {
             DataErrorSuppression quiet;
             pushDataErrorSuppression(1);  // left unbalanced inside the guard
             throw std::runtime_error("in between");
         } catch (const std::runtime_error&) {
         }
         findDataItem(nullptr, "gamestringclass / nobody");
     },
     missing("gamestringclass / nobody")},
};

class DataAccessReports : public DataAccess, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(DataAccessReports, Run)
{
    // errorOf runs the call and returns the report text, or "" when none is raised.
    EXPECT_EQ(errorOf([this] { GetParam().call(*this, slots); }), GetParam().report);
    // Every case must end with suppression fully off, so no guard or stray push leaks into the
    // next test.
    EXPECT_FALSE(dataErrorsSuppressed());
}

INSTANTIATE_TEST_SUITE_P(DataAccess, DataAccessReports, ::testing::ValuesIn(kReportCases),
                         [](const ::testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

TEST_F(DataAccess, ObjectOfTheWrongTypeIsDestroyed)
{
    DataErrorSuppression quiet;
    // The object is built, fails the type check and must be destroyed rather than leaked, which
    // raises the fake counter to 1.
    EXPECT_EQ(instantiateClassAs<OtherFakeObject>("made"), nullptr);
    EXPECT_EQ(datatest::g_fakesDestroyed, 1);
}

TEST_F(DataAccess, InvalidObjectOfACarelessClassIsDestroyedAndReported)
{
    // Added to the top set directly, so the item is found without going down the chain.
    stack().getTop()->addItem("carelessclass / broken", new CarelessClass);
    EXPECT_EQ(errorOf([] { instantiateClass(nullptr, "carelessclass / broken", nullptr); }),
              reportText("COULD NOT INSTANTIATE CLASS \"carelessclass / broken\"", 42));
    // The invalid object is destroyed as well as reported.
    EXPECT_EQ(datatest::g_fakesDestroyed, 1);
}

TEST_F(DataAccess, MainThreadFlagDoesNotSilenceAnotherThread)
{
    DataErrorSuppression quiet;
    std::string loaderReport;
    // The flag is per thread, so the loader thread's lookup reports even though this thread is
    // quiet.
    std::thread loader([&] { loaderReport = errorOf([] { findDataItem(nullptr, "gamestringclass / nobody"); }); });
    loader.join();
    EXPECT_EQ(loaderReport, missing("gamestringclass / nobody"));
    // After the join this thread's flag still holds, so the same lookup here is silent and null.
    EXPECT_EQ(findDataItem(nullptr, "gamestringclass / nobody"), nullptr);
}

TEST_F(DataAccess, LookupsFromTheTopFindItemsThroughTheChain)
{
    // "HELLO" finds the item filed as "hello"; the name matches without regard to case.
    GameStringClass* hello = findGameString("HELLO");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->text, "Hello there");
    // A leading blank and mixed case still reach the same item.
    EXPECT_EQ(findDataItem(nullptr, " GameStringClass / Hello"), hello);
    EXPECT_EQ(findDataItemAs<FakeSlotClass>("made"), madeClass.get());
    EXPECT_EQ(getCurrentTheme(), stack().getTop()->getTheme());

    std::set<IBaseDataItem*> strings;
    // The count is 2 because both "hello" and "impostor" are filed under the gamestringclass
    // prefix, even though the impostor is not a GameStringClass.
    EXPECT_EQ(findDataItems(strings, "gamestringclass", ""), 2);
}

TEST_F(DataAccess, TypedInstantiation)
{
    RefPtr<FakeObject> held = instantiateClassRefAs<FakeObject>("made");
    ASSERT_NE(held, nullptr);
    // A count of 1 means the returned RefPtr is the object's only owner.
    EXPECT_EQ(held->getRefCount(), 1);
    EXPECT_EQ(held->dataClass, madeClass.get());

    RefPtr<engine::PersistKey> key = new dxdriver::RegistryKey;
    RefPtr<FakePersistedObject> restored =
        instantiateWithArgAs<FakePersistedObject>(key.get(), dataItemKey<FakePersistedClass>("saved"));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getPersistKey(), key.get());
}

TEST(DataClassTypeName, IsTheCleanedReadableTypeName)
{
    EXPECT_EQ(dataClassTypeName<GameStringClass>(), "gamestringclass");
    EXPECT_EQ(dataClassTypeName<VornhelmSceneClass>(), "vornhelmsceneclass");
    // Template arguments are joined to the outer name with an underscore.
    EXPECT_EQ(dataClassTypeName<VornhelmClassInstance<VornhelmSceneClass>>(),
              "vornhelmclassinstance_vornhelmsceneclass");
    // The namespace qualifier is kept, only lower-cased.
    EXPECT_EQ(dataClassTypeName<engine::Image>(), "engine::image");
    // The type part is lower-cased, but the item name keeps its case.
    EXPECT_EQ(dataItemKey<GameStringClass>("Hi"), "gamestringclass / Hi");
}

} // namespace
