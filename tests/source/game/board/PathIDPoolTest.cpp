// The path-ID pool: fixed rotations wrapping into the six sides, "__rand"
// drawing a fresh rotation each call, and "0" for an empty pool or entry.
#include "source/game/board/PathIDPool.h"

#include "engine/Random.h"
#include "engine/RefPtr.h"
#include "tests/support/game/SequenceItems.h"

#include <gtest/gtest.h>

#include <set>

using testsupport::addItem;

namespace {

// Each digit is a side turned by the rotation modulo 6, and the result is sorted. With "03" by -1,
// 0 gives 5 and 3 gives 2, which makes "25". With "05" by 1, the result sorts to "01". An entry
// with no rotation keeps its digits.
TEST(PathIDPool, FixedRotationsTurnTheDigitsAndWrap)
{
    struct Case {
        const char* pathID;
        const char* rotation;
        const char* expected;
    };
    for (const Case& c : {Case{"03", "1", "14"}, Case{"03", "7", "14"}, Case{"03", "-1", "25"},
                          Case{"05", "1", "01"}, Case{"14", nullptr, "14"}}) {
        RefPtr<PathIDPoolClass> poolClass = new PathIDPoolClass;
        if (c.rotation)
            addItem(*poolClass, {{"pathid", c.pathID}, {"rotation", c.rotation}});
        else
            addItem(*poolClass, {{"pathid", c.pathID}});
        RefPtr<PathIDPool> pool = new PathIDPool(poolClass);
        EXPECT_EQ(pool->nextPathID().text(), c.expected) << c.pathID << " by " << (c.rotation ? c.rotation : "-");
    }
}

// An empty pool yields "0". Entries are used in turn and wrap back to the first: an entry that has
// only a rotation gives "0", and "3" by 2 gives "5".
TEST(PathIDPool, EntriesTakeTurnsAndEmptyOnesGiveSideZero)
{
    RefPtr<PathIDPoolClass> poolClass = new PathIDPoolClass;
    RefPtr<PathIDPool> empty = new PathIDPool(poolClass);
    EXPECT_EQ(empty->nextPathID().text(), "0");
    addItem(*poolClass, {{"pathid", "12"}});
    addItem(*poolClass, {{"rotation", "2"}});
    addItem(*poolClass, {{"pathid", "3"}, {"rotation", "2"}});
    RefPtr<PathIDPool> pool = new PathIDPool(poolClass);
    for (const char* expected : {"12", "0", "5", "12"})
        EXPECT_EQ(pool->nextPathID().text(), expected);
}

TEST(PathIDPool, RandomRotationGivesOnlyTheTurnsOfItsPathAndVaries)
{
    RefPtr<PathIDPoolClass> poolClass = new PathIDPoolClass;
    // "03" turned by 3 is "30", which sorts back to "03", so six rotations give only three
    // distinct IDs. The seed makes the 60 draws repeatable.
    addItem(*poolClass, {{"pathid", "03"}, {"rotation", "__rand"}});
    RefPtr<PathIDPool> pool = new PathIDPool(poolClass);
    engine::srand(11);
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i)
        seen.insert(pool->nextPathID().text());
    EXPECT_EQ(seen, std::set<std::string>({"03", "14", "25"}));
}

} // namespace
