// The checks of a data class's loader row and of the object its class makes
// through its factory slot. Rows: the registry gives each tag and class name
// the class's loader. Objects: the class's element (one item named "x",
// declared with VH_SLOT_ELEMENT) is read, the slot filled with a fake
// object, and the object checked to be bound to the class, an invalid one
// destroyed and reported, and an empty slot to make nothing.
#pragma once

#include "engine/Object.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/LoaderRegistry.h"
#include "source/data/VornhelmClassInstance.h"
#include "tests/source/data/DataFileTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ScopedFactorySlots.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace datatest {

struct LoaderRow {
    const char* tag;
    std::string className;
    LoaderFactory factory;
};

inline void expectLoaderRows(std::initializer_list<LoaderRow> rows)
{
    const LoaderRegistry& registry = getLoaderRegistry();
    for (const LoaderRow& row : rows) {
        EXPECT_EQ(registry.findByTag(row.tag), row.factory) << row.tag;
        EXPECT_EQ(registry.findByClassName(row.className), row.factory) << row.tag;
    }
}

// The element of class T that the slot check reads.
template <class T>
struct SlotElement;
#define VH_SLOT_ELEMENT(TClass, xml)                   \
    template <>                                        \
    struct datatest::SlotElement<TClass> {             \
        static constexpr const char* text = xml;       \
    }

// How many slot objects went (reset by each test).
inline int g_slotObjectsDestroyed = 0;

template <class TClass>
class SlotObject : public engine::Object, public VornhelmClassInstance<TClass> {
public:
    SlotObject(TClass* dataClass, bool isValid) : VornhelmClassInstance<TClass>(dataClass) { this->valid = isValid; }
    ~SlotObject() override { ++g_slotObjectsDestroyed; }
};

template <class TClass>
class SlotInstanceTest : public DataFileTest {
protected:
    void SetUp() override { g_slotObjectsDestroyed = 0; }

    void checkMadeThroughSlot()
    {
        RefPtr<DataSet> set = loadText(std::string("<vornhelmdata>") + SlotElement<TClass>::text + "</vornhelmdata>");
        stack().push(set.get(), "");
        TClass* dataClass = findDataItemAs<TClass>("x");
        ASSERT_NE(dataClass, nullptr);

        testsupport::ScopedFactorySlots slots;
        slots.fill<TClass>([](TClass* c, void*) -> AbstractClassInstance* { return new SlotObject<TClass>(c, true); });
        RefPtr<SlotObject<TClass>> made = instantiateClassRefAs<SlotObject<TClass>>("x");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getDataClass(), dataClass);

        slots.fill<TClass>([](TClass* c, void*) -> AbstractClassInstance* { return new SlotObject<TClass>(c, false); });
        const std::string key = dataItemKey<TClass>("x");
        EXPECT_EQ(testsupport::errorOf([&] { instantiateClass(nullptr, key, nullptr); })
                      .rfind("COULD NOT INSTANTIATE CLASS \"" + key + "\"", 0),
                  0u);
        EXPECT_EQ(g_slotObjectsDestroyed, 1);

        slots.empty<TClass>();
        DataErrorSuppression quiet;
        EXPECT_EQ(instantiateClass(nullptr, key, nullptr), nullptr);
    }
};

} // namespace datatest
