// The shell, campaign-shell and campaign classes make their runtime objects through
// their factory slots: found by name, bound to their class, the argument
// (the persisted key) reaching only the persisted kinds, and an object that
// comes out invalid destroyed and reported.

#include "engine/Object.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/GameModeClass.h"
#include "source/data/GameStatsClass.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/data/HighScoreScreenClass.h"
#include "source/data/MouseCursorMgrClass.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmJournalClass.h"
#include "source/data/VornhelmMapClass.h"
#include "source/data/VornhelmTooltipClass.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ScopedFactorySlots.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A runtime object of any of these classes that remembers its argument and
// counts how many went.
template <class TClass>
class RecordingObject : public engine::Object, public VornhelmClassInstance<TClass> {
public:
    // Stores the argument pointer exactly as the factory received it, so a test can compare it
    // with the address it passed in.
    RecordingObject(TClass* dataClass, void* argument, bool isValid)
        : VornhelmClassInstance<TClass>(dataClass), argument(argument)
    {
        // The valid flag of the instance base is set from the test's choice, so the same factory
        // can hand back an object that instantiateClass must accept or refuse.
        this->valid = isValid;
    }
    // Each destruction is counted, so a test can check that the made object was deleted exactly
    // once.
    ~RecordingObject() override { ++destroyed; }

    void* argument;
    // Each TClass has its own counter, because every template instantiation gets its own static,
    // so the typed runs never see each other's counts.
    static inline int destroyed = 0;
};

// Pairs a data class with whether instantiateClass should hand the factory its argument (true) or
// nullptr (false).
template <class TClass, bool Persisted>
struct Kind {
    using Class = TClass;
    static constexpr bool persisted = Persisted;
};

template <class K>
class ShellClassFactory : public testsupport::DataSetStackTest {
protected:
    using Class = typename K::Class;
    using Object = RecordingObject<Class>;

    // Registers one item under the "std" key and pushes its set onto the data-set stack, so
    // instantiateClass with a nullptr context can find it by key alone.
    ShellClassFactory()
    {
        set->addItem(dataItemKey<Class>("std"), item.get());
        stack().push(set.get(), "");
        // The static counter outlives each fixture, so it is cleared here before every test.
        Object::destroyed = 0;
    }

    // Installs a factory for Class that makes a RecordingObject per call, valid or not as asked;
    // the slots member lives as long as the fixture.
    void fillSlot(bool makeValid)
    {
        slots.fill<Class>([makeValid](Class* dataClass, void* argument) -> AbstractClassInstance* {
            return new Object(dataClass, argument, makeValid);
        });
    }

    RefPtr<DataSet> set = new DataSet("shell", false);
    RefPtr<Class> item = new Class;
    testsupport::ScopedFactorySlots slots;
};

using Kinds = ::testing::Types<Kind<VornhelmAppClass, true>, Kind<HighScoreScreenClass, true>,
                               Kind<GameModeClass, true>, Kind<GameStatsClass, true>,
                               Kind<VornhelmGameMgrClass, true>, Kind<VornhelmJournalClass, true>,
                               Kind<VornhelmChapterClass, true>, Kind<VornhelmMapClass, true>,
                               Kind<VornhelmBuildingClass, true>,
                               Kind<VornhelmDebugManagerClass, false>, Kind<MouseCursorMgrClass, false>,
                               Kind<VornhelmTooltipClass, false>, Kind<GameStatsScreenClass, false>>;
// Runs each test once per Kind: thirteen classes, nine persisted and four not.
TYPED_TEST_SUITE(ShellClassFactory, Kinds);

TYPED_TEST(ShellClassFactory, MakesItsObjectByNameBoundToItWithTheArgumentOnlyWhenPersisted)
{
    using Object = typename TestFixture::Object;
    this->fillSlot(true);
    int key = 0;
    // The address of key is passed as the argument, so only a persisted kind should see it arrive
    // in the object.
    RefPtr<AbstractClassInstance> made =
        instantiateClass(nullptr, dataItemKey<typename TestFixture::Class>("std"), &key);
    auto* object = dynamic_cast<Object*>(made.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getDataClass(), this->item.get());
    EXPECT_EQ(object->argument, TypeParam::persisted ? static_cast<void*>(&key) : nullptr);
    // Dropping the only reference must destroy the object, which shows the result was not kept
    // elsewhere.
    made.reset();
    EXPECT_EQ(Object::destroyed, 1);
}

TYPED_TEST(ShellClassFactory, AnInvalidObjectIsDestroyedAndReported)
{
    using Object = typename TestFixture::Object;
    this->fillSlot(false);
    const std::string key = dataItemKey<typename TestFixture::Class>("std");
    const std::string error = testsupport::errorOf([&] { instantiateClass(nullptr, key, nullptr); });
    // rfind with position 0 only matches at the start, so this checks that the error text begins
    // with the message for this key.
    EXPECT_EQ(error.rfind("COULD NOT INSTANTIATE CLASS \"" + key + "\"", 0), 0u) << error;
    // The invalid object the factory made is destroyed, not leaked, once it has been refused.
    EXPECT_EQ(Object::destroyed, 1);
}

} // namespace
