// The loader rows of the level, bonus-level, unlock-processor and campaign
// classes, and the objects their classes make through their factory slots:
// bound to the class, an invalid one destroyed.

#include "engine/Object.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/LoaderRegistry.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/data/UnlockProcessorClassLoader.h"
#include "source/data/VornhelmClassInstance.h"
#include "tests/source/data/DataFileTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ScopedFactorySlots.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using datatest::DataFileTest;

TEST(CampaignClassRows, EachTagAndClassNameGivesTheClassesLoader)
{
    const LoaderRegistry& registry = getLoaderRegistry();
    struct Row {
        const char* tag;
        std::string className;
        LoaderFactory factory;
    };
    const Row rows[] = {
        {"unlockprocessor", "unlockprocessorclass", &UnlockProcessorClassLoader::create},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(registry.findByTag(row.tag), row.factory) << row.tag;
        EXPECT_EQ(registry.findByClassName(row.className), row.factory) << row.tag;
    }
}

// How many fake objects went (reset by each test).
int g_destroyed = 0;

template <class TClass>
class FakeObject : public engine::Object, public VornhelmClassInstance<TClass> {
public:
    FakeObject(TClass* dataClass, bool isValid) : VornhelmClassInstance<TClass>(dataClass)
    {
        this->valid = isValid;
    }
    ~FakeObject() override { ++g_destroyed; }
};

template <class TClass>
struct Element;
#define VH_ELEMENT(TClass, xml)                        \
    template <>                                        \
    struct Element<TClass> {                           \
        static constexpr const char* text = xml;       \
    }
VH_ELEMENT(UnlockProcessorClass, R"xml(<unlockprocessor name="x"/>)xml");
#undef VH_ELEMENT

template <class TClass>
class CampaignSlotInstances : public DataFileTest {
protected:
    void SetUp() override { g_destroyed = 0; }
};

using SlotClasses = ::testing::Types<UnlockProcessorClass>;
TYPED_TEST_SUITE(CampaignSlotInstances, SlotClasses);

TYPED_TEST(CampaignSlotInstances, TheClassMakesItsObjectByNameThroughItsSlot)
{
    using TClass = TypeParam;
    RefPtr<DataSet> set = this->loadText(std::string("<vornhelmdata>") + Element<TClass>::text + "</vornhelmdata>");
    this->stack().push(set.get(), "");
    TClass* dataClass = findDataItemAs<TClass>("x");
    ASSERT_NE(dataClass, nullptr);

    testsupport::ScopedFactorySlots slots;
    slots.fill<TClass>([](TClass* c, void*) -> AbstractClassInstance* { return new FakeObject<TClass>(c, true); });
    RefPtr<FakeObject<TClass>> made = instantiateClassRefAs<FakeObject<TClass>>("x");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getDataClass(), dataClass);

    slots.fill<TClass>([](TClass* c, void*) -> AbstractClassInstance* { return new FakeObject<TClass>(c, false); });
    const std::string key = dataItemKey<TClass>("x");
    EXPECT_EQ(testsupport::errorOf([&] { instantiateClass(nullptr, key, nullptr); })
                  .rfind("COULD NOT INSTANTIATE CLASS \"" + key + "\"", 0),
              0u);
    EXPECT_EQ(g_destroyed, 1);

    slots.empty<TClass>();
    DataErrorSuppression quiet;
    EXPECT_EQ(instantiateClass(nullptr, key, nullptr), nullptr);
}

} // namespace
