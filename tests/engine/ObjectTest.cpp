/*
 * Checks intrusive reference counting on engine::Object. A new object starts at count 0, each
 * RefPtr or assignCounted holder adds one, and the object deletes itself when a release brings the
 * count to 0. Tracked counts its destructor runs through the caller's integer, so each test can
 * see exactly when deletion happens.
 */
#include "engine/Object.h"
#include "engine/RefPtr.h"

#include <gtest/gtest.h>

namespace {

struct Tracked : engine::Object {
    explicit Tracked(int* deaths) : deaths(deaths) {}
    ~Tracked() override { ++*deaths; }
    int* deaths;
};

TEST(Object, FreshObjectHasCountZeroAndFirstHolderMakesItOne)
{
    int deaths = 0;
    auto* o = new Tracked(&deaths);
    EXPECT_EQ(o->getRefCount(), 0);
    {
        RefPtr<Tracked> p(o);
        EXPECT_EQ(o->getRefCount(), 1);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(Object, ReleasingAnUnheldObjectDeletesIt)
{
    int deaths = 0;
    auto* o = new Tracked(&deaths);
    // A release at count 0 still deletes, so an object that was never held can be freed this way.
    o->release();
    EXPECT_EQ(deaths, 1);
}

TEST(Object, TwoHoldersKeepItUntilTheSecondResets)
{
    int deaths = 0;
    RefPtr<Tracked> a(new Tracked(&deaths));
    RefPtr<Tracked> b(a);
    a.reset();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(b->getRefCount(), 1);
    b.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(Object, SelfAssignmentKeepsObjectAndCount)
{
    int deaths = 0;
    RefPtr<Tracked> a(new Tracked(&deaths));
    Tracked* raw = a.get();
    // Assigning the pointer that is already held, and then assigning the RefPtr to itself, must
    // never drop the count to 0 on the way.
    a = raw;
    RefPtr<Tracked>& alias = a;
    a = alias;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a->getRefCount(), 1);
}

// A heap copy of a held object must start unheld, or holding and releasing the
// copy never brings its count to 0 and it leaks.
TEST(Object, CopyStartsWithCountZeroNotItsSourcesCount)
{
    int deaths = 0;
    RefPtr<Tracked> a(new Tracked(&deaths));
    RefPtr<Tracked> b(a);
    // The copy is made while the original has count 2. Only the copy dies when c resets, because a
    // and b still hold the original.
    auto* copy = new Tracked(*a);
    EXPECT_EQ(copy->getRefCount(), 0);
    RefPtr<Tracked> c(copy);
    c.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(Object, AssignCountedTakesNewBeforeDroppingOld)
{
    int deaths = 0;
    Tracked* member = nullptr;
    auto* o = new Tracked(&deaths);
    // The second call assigns the same object again and the count stays 1. Clearing with null then
    // drops it to 0 and deletes it.
    assignCounted(member, o);
    assignCounted(member, o);
    EXPECT_EQ(o->getRefCount(), 1);
    assignCounted(member, static_cast<Tracked*>(nullptr));
    EXPECT_EQ(deaths, 1);
}

} // namespace
