// Runtime objects made through factory slots: the count handed over at 0,
// invalid objects destroyed, the argument reaching persisted objects only,
// persisted keys released once, and empty slots (also after a test's guard).

#include "dxdriver/RegistryKey.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "tests/source/data/FakeDataClasses.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ScopedFactorySlots.h"

#include <gtest/gtest.h>

namespace {

using datatest::FakeObject;
using datatest::FakePersistedObject;
using datatest::g_fakesDestroyed;

// Each test gets new classes, a reset destroyed-count and a slot guard that puts the slot contents
// back when the test ends.
class FactorySlots : public testsupport::DataSetStackTest {
protected:
    void SetUp() override { g_fakesDestroyed = 0; }

    RefPtr<FakeSlotClass> plain = new FakeSlotClass;
    RefPtr<FakePersistedClass> persisted = new FakePersistedClass;
    testsupport::ScopedFactorySlots slots;
};

TEST_F(FactorySlots, ObjectComesWithCountZeroAndGoesWithItsLastReference)
{
    slots.fill<FakeSlotClass>(&datatest::makeFake);
    // The object comes back with a count of 0, so the first RefPtr takes the first reference;
    // releasing that one reference destroys exactly one object.
    AbstractClassInstance* made = plain->createInstance(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getRefCount(), 0);
    auto* fake = dynamic_cast<FakeObject*>(made);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->dataClass, plain.get());
    RefPtr<AbstractClassInstance> held(made);
    EXPECT_EQ(g_fakesDestroyed, 0);
    held.reset();
    EXPECT_EQ(g_fakesDestroyed, 1);
}

TEST_F(FactorySlots, InvalidObjectIsDestroyedAndNullReturned)
{
    // The filler hands back an object marked invalid. createInstance destroys it and returns null,
    // so exactly one object is counted as destroyed.
    slots.fill<FakeSlotClass>([](FakeSlotClass* c, void* argument) -> AbstractClassInstance* {
        return new FakeObject(c, argument, false);
    });
    EXPECT_EQ(plain->createInstance(nullptr), nullptr);
    EXPECT_EQ(g_fakesDestroyed, 1);
}

TEST_F(FactorySlots, ArgumentReachesOnlyThePersistedObject)
{
    slots.fill<FakeSlotClass>(&datatest::makeFake);
    slots.fill<FakePersistedClass>(&datatest::makePersistedFake);
    RefPtr<engine::PersistKey> key = new dxdriver::RegistryKey;

    // FakeSlotClass always passes null to its slot whatever argument it gets, so the key does not
    // reach its object.
    RefPtr<AbstractClassInstance> made = plain->createInstance(key.get());
    EXPECT_EQ(dynamic_cast<FakeObject*>(made.get())->argument, nullptr);

    // The persisted class passes the argument on, and makePersistedFake stores it as the object's
    // key.
    RefPtr<AbstractClassInstance> restored = persisted->createInstance(key.get());
    auto* typed = dynamic_cast<FakePersistedObject*>(restored.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->getPersistKey(), key.get());
    EXPECT_EQ(typed->dataClass, persisted.get());
}

TEST_F(FactorySlots, PersistedObjectReleasesItsKeyOnce)
{
    slots.fill<FakePersistedClass>(&datatest::makePersistedFake);
    RefPtr<engine::PersistKey> key = new dxdriver::RegistryKey;
    RefPtr<AbstractClassInstance> restored = persisted->createInstance(key.get());
    // The restored object holds a second reference to the key and drops it when it goes, which
    // takes the count from 2 back to 1.
    EXPECT_EQ(key->getRefCount(), 2);
    restored.reset();
    EXPECT_EQ(key->getRefCount(), 1);

    // Made without a key: nothing to release.
    RefPtr<AbstractClassInstance> keyless = persisted->createInstance(nullptr);
    EXPECT_EQ(dynamic_cast<FakePersistedObject*>(keyless.get())->getPersistKey(), nullptr);
    keyless.reset();
    // Both persisted objects, the one with a key and the one without, count as destroyed.
    EXPECT_EQ(g_fakesDestroyed, 2);
}

TEST_F(FactorySlots, GuardPutsBackWhatTheSlotHeld)
{
    slots.fill<FakeSlotClass>(&datatest::makeFake);
    {
        // The inner guard empties the slot only until its scope ends; after that the outer filler
        // is back and the object is made again.
        testsupport::ScopedFactorySlots inner;
        inner.empty<FakeSlotClass>();
        EXPECT_FALSE(FactorySlot<FakeSlotClass>::isFilled());
    }
    RefPtr<AbstractClassInstance> made = plain->createInstance(nullptr);
    EXPECT_NE(dynamic_cast<FakeObject*>(made.get()), nullptr);
}

TEST_F(FactorySlots, EmptySlotEndsInTheInstantiationReportAlsoAfterAGuardThatFilledIt)
{
    RefPtr<DataSet> set = new DataSet("game", false);
    // The class is stored under the key for "made", so instantiateClass finds it through the
    // pushed set.
    set->addItem(dataItemKey<FakeSlotClass>("made"), plain.get());
    stack().push(set.get(), "");
    const std::string report =
        "COULD NOT INSTANTIATE CLASS \"fakeslotclass / made\"\n\nERROR LOCATION:   source/data/DataAccess(42)";
    {
        // The slot is filled only inside this guard. Afterwards it is empty again, because the
        // fixture's guard never filled it, and instantiation ends in the report.
        testsupport::ScopedFactorySlots filled;
        filled.fill<FakeSlotClass>(&datatest::makeFake);
        RefPtr<AbstractClassInstance> made = instantiateClass(nullptr, "fakeslotclass / made", nullptr);
        EXPECT_NE(made, nullptr);
    }
    EXPECT_FALSE(FactorySlot<FakeSlotClass>::isFilled());
    EXPECT_EQ(testsupport::errorOf([] { instantiateClass(nullptr, "fakeslotclass / made", nullptr); }), report);
}

} // namespace
