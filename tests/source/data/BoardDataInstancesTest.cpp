// The board, path, meter and pool classes make their runtime objects through
// their factory slots: found by name, bound to the class they came from, and
// an object that comes out invalid is deleted and reported.

#include "engine/Object.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameboardClass.h"
#include "source/data/PathClass.h"
#include "source/data/PathIDPoolClass.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ScopedFactorySlots.h"

#include <gtest/gtest.h>

namespace {

// Counts FakeInstance destructor calls. Each fixture resets it to zero.
int g_destroyed = 0;

template <class TClass>
class FakeInstance : public engine::Object, public VornhelmClassInstance<TClass> {
public:
    FakeInstance(TClass* dataClass, bool isValid) : VornhelmClassInstance<TClass>(dataClass)
    {
        // The validity flag is taken from the factory, so a test can make the factory produce an
        // invalid object.
        this->valid = isValid;
    }
    ~FakeInstance() override { ++g_destroyed; }
};

template <class TClass>
class MadeThroughSlot : public testsupport::DataSetStackTest {
protected:
    MadeThroughSlot()
    {
        // The counter is reset here, and a base data set holding item under the key for "it" is
        // pushed for the test.
        g_destroyed = 0;
        RefPtr<DataSet> set = new DataSet("base", false);
        set->addItem(dataItemKey<TClass>("it"), item.get());
        stack().push(set.get(), "base");
    }

    void fillSlot(bool valid)
    {
        // Fills the class's factory slot with a lambda that makes a FakeInstance bound to the data
        // class it receives, valid or not as asked.
        slots.fill<TClass>([valid](TClass* dataClass, void*) -> AbstractClassInstance* {
            return new FakeInstance<TClass>(dataClass, valid);
        });
    }

    RefPtr<TClass> item = new TClass;
    testsupport::ScopedFactorySlots slots;
};

using MadeClasses =
    ::testing::Types<GameboardClass, PathClass, PathLengthMeterClass, CellSpawningPoolClass, PathIDPoolClass>;
TYPED_TEST_SUITE(MadeThroughSlot, MadeClasses);

TYPED_TEST(MadeThroughSlot, IsMadeByNameAndBoundToItsClass)
{
    this->fillSlot(true);
    // The lookup resolves the name "it" to item, calls the slot, and casts the result to the fake
    // type.
    RefPtr<FakeInstance<TypeParam>> made = instantiateClassAs<FakeInstance<TypeParam>>("it");
    ASSERT_NE(made.get(), nullptr);
    EXPECT_EQ(made->getDataClass(), this->item.get());
}

TYPED_TEST(MadeThroughSlot, AnInvalidObjectIsDeletedAndReported)
{
    this->fillSlot(false);
    const std::string key = dataItemKey<TypeParam>("it");
    // An invalid object makes instantiateClass report this exact error text with its location, and
    // the object is destroyed exactly once.
    EXPECT_EQ(testsupport::errorOf([&] { instantiateClass(nullptr, key, nullptr); }),
              "COULD NOT INSTANTIATE CLASS \"" + key + "\"\n\nERROR LOCATION:   source/data/DataAccess(42)");
    EXPECT_EQ(g_destroyed, 1);
}

} // namespace
