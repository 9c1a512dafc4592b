// Game statistics restored under root 503 from the real store in a temporary
// database: the combine rules, the stored thousandths (truncated, held at
// the 32-bit limit), statistics the data dropped, unknown names.

#include "dxdriver/RegistryKey.h"
#include "engine/Params.h"
#include "source/data/DataSet.h"
#include "source/data/RestorePersisted.h"
#include "source/game/stats/GameStats.h"
#include "source/game/stats/StatsFactories.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;
using StatsRef = RefPtr<GameStats>;

// Each test gets a fresh temporary store, a class "std" with five statistics (one per combine
// rule), and the game-manager persist root opened on the store key "V\\G\\game", so restores and
// saves go through the real key code.
class GameStatsTest : public testsupport::DataSetStackTest {
protected:
    GameStatsTest()
    {
        // Persist keys are opened through the registry driver's root and child functions, so what
        // the statistics save can be read back by stored() from the same temporary store.
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        slots.empty<GameStatsClass>();
        registerStatsFactories();
        statsClass = new GameStatsClass;
        // The map iterates in key order, so the statistics are parsed as biggest, fastest, last,
        // levels, paths rather than in the order written here.
        for (const auto& [name, type] : std::map<std::string, std::string>{{"paths", "accumulate"},
                                                                           {"biggest", "max"},
                                                                           {"fastest", "min"},
                                                                           {"last", "replace"},
                                                                           {"levels", "increment"}})
            addStat(name, type);
        // The class is added under the item key "std" to a root data set pushed on the stack,
        // which is how restore() finds it by name.
        RefPtr<DataSet> root(new DataSet("root", false));
        root->addItem(dataItemKey<GameStatsClass>("std"), statsClass.get());
        stack().push(root.get(), "");
        openRoot();
    }
    // Clears the root map before releasing the key, the same order restoredAnew uses.
    ~GameStatsTest() override
    {
        PersistRootMap::instance().clear();
        root.reset();
    }

    // Builds the attributes a stat element carries, "name" and "type", and hands them to
    // parseStat; a test can call it after construction to add one more statistic.
    void addStat(const std::string& name, const std::string& type)
    {
        engine::Params attributes;
        attributes.set("name", name);
        attributes.set("type", type);
        statsClass->parseStat(attributes);
    }
    void openRoot()
    {
        // Being a fatal assertion inside a void helper, a failure here returns from openRoot only,
        // not from the calling test.
        root = KeyRef(testsupport::TempStore::openUserKey("V\\G\\game"));
        ASSERT_TRUE(root);
        setPersistRoot(kPersistRootGameMgr, root.get());
    }
    StatsRef restore() { return restorePersistedRefAs<GameStats>("global", "std"); }
    // The set as a new run restores it.
    StatsRef restoredAnew()
    {
        // Dropping the root map and key and reopening the store means the next restore sees only
        // what reached the store, not anything still held in memory.
        PersistRootMap::instance().clear();
        root.reset();
        testsupport::TempStore::reopen();
        openRoot();
        return restore();
    }
    // Reads the raw integer map under "gamestats:global"; the values are thousandths. A missing
    // key or map records a non-fatal failure and yields an empty map.
    std::map<std::string, int> stored()
    {
        KeyRef key(dxdriver::openRegistryChildKey(root.get(), "gamestats:global"));
        std::map<std::string, int> values;
        EXPECT_TRUE(key && key->getIntMap(GameStats::kValueMap, values));
        return values;
    }

    testsupport::TempStore store;
    testsupport::ScopedFactorySlots slots;
    RefPtr<GameStatsClass> statsClass;
    KeyRef root;
};

// "fastest" starts at 100000, so min over 7, 3, 5 gives 3. Over 2, 9, 4: accumulate gives 15, max
// 9, replace keeps the last 4, and increment counts the three calls.
TEST_F(GameStatsTest, EachRuleCombinesItsSamples)
{
    StatsRef stats = restore();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->getStat("fastest"), 100000.0f);
    for (float sample : {7.0f, 3.0f, 5.0f})
        stats->updateStat("fastest", sample);
    EXPECT_EQ(stats->getStat("fastest"), 3.0f);
    for (const char* name : {"paths", "biggest", "last", "levels"})
        for (float sample : {2.0f, 9.0f, 4.0f})
            stats->updateStat(name, sample);
    EXPECT_EQ(stats->getStat("biggest"), 9.0f);
    EXPECT_EQ(stats->getStat("paths"), 15.0f);
    EXPECT_EQ(stats->getStat("last"), 4.0f);
    EXPECT_EQ(stats->getStat("levels"), 3.0f);
}

// The store is read right after the restore with no save call, so a new set is written with its
// start values; fastest's 100000 appears as 100000000 thousandths.
TEST_F(GameStatsTest, ANewSetIsStoredAtOnceWithItsStartValues)
{
    StatsRef stats = restore();
    ASSERT_TRUE(stats);
    const std::map<std::string, int> expected{
        {"biggest", 0}, {"fastest", 100000000}, {"last", 0}, {"levels", 0}, {"paths", 0}};
    EXPECT_EQ(stored(), expected);
    KeyRef key(dxdriver::openRegistryChildKey(root.get(), "gamestats:global"));
    EXPECT_TRUE(key->verify());
}

TEST_F(GameStatsTest, StoredValuesAreThousandthsTruncatedTowardZero)
{
    // Each value is stored as thousandths with the rest cut off toward zero: 12.3456 gives 12345
    // (not 12346), 2.9999 gives 2999, 0.0004 gives 0, -1.5 gives -1500; the restored value is the
    // stored one over 1000.
    const struct {
        float value;
        int stored;
        float restored;
    } cases[] = {
        {0.0004f, 0, 0.0f},
        {2.9999f, 2999, 2.999f},
        {-1.5f, -1500, -1.5f},
        {12.3456f, 12345, 12.345f},
    };
    // Each case saves "last" in one set, then checks the stored integer and the value a new run
    // restores from it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        {
            StatsRef stats = restore();
            ASSERT_TRUE(stats);
            stats->updateStat("last", c.value);
            stats->save();
            EXPECT_EQ(stored()["last"], c.stored);
        }
        StatsRef again = restoredAnew();
        ASSERT_TRUE(again);
        EXPECT_FLOAT_EQ(again->getStat("last"), c.restored);
    }
}

// 3000000 in thousandths is 3e9, above the int maximum 2147483647, so "paths" is held at the
// maximum and -3e9 for "last" at the minimum. The two saves must still log the "paths" line only
// once.
TEST_F(GameStatsTest, AValueBeyondTheStoredRangeIsKeptAtTheLimitAndLoggedOnce)
{
    StatsRef stats = restore();
    ASSERT_TRUE(stats);
    engine().clearLog();
    stats->updateStat("paths", 3000000.0f);
    stats->updateStat("last", -3000000.0f);
    stats->save();
    stats->save();
    EXPECT_EQ(stored()["paths"], std::numeric_limits<int>::max());
    EXPECT_EQ(stored()["last"], std::numeric_limits<int>::min());
    const std::string log = engine().getLog();
    const std::string line = "GAME STAT \"paths\" IS OUT OF THE STORED RANGE";
    const auto first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    // Searching again from just past the first hit finds no second "paths" line.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
    EXPECT_TRUE(engine().logContains("GAME STAT \"last\" IS OUT OF THE STORED RANGE"));
}

// A statistic "retired", unknown to the class, is written into the stored map by hand; after a new
// run it is neither in the restored set nor in the store, while "paths" keeps its saved 6.
TEST_F(GameStatsTest, AStoredStatisticTheDataDroppedIsSkippedAndLeavesTheStore)
{
    {
        StatsRef stats = restore();
        ASSERT_TRUE(stats);
        stats->updateStat("paths", 6.0f);
        stats->save();
    }
    {
        KeyRef key(dxdriver::openRegistryChildKey(root.get(), "gamestats:global"));
        std::map<std::string, int> values = stored();
        values["retired"] = 42000;
        ASSERT_TRUE(key->setIntMap(GameStats::kValueMap, values));
        key->seal();
    }
    StatsRef stats = restoredAnew();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->getStat("paths"), 6.0f);
    EXPECT_EQ(stats->getStats().count("retired"), 0u);
    EXPECT_EQ(stored().count("retired"), 0u);
}

// errorOf yields the error text, empty when none: updating "" is ignored, an unknown name "x"
// stops the game, and reading "" also fails, with the empty name at the end of the message.
TEST_F(GameStatsTest, AnEmptyNameDoesNothingAndAnUnknownOneStopsTheGame)
{
    StatsRef stats = restore();
    ASSERT_TRUE(stats);
    EXPECT_EQ(testsupport::errorOf([&] { stats->updateStat("", 5.0f); }), "");
    EXPECT_EQ(testsupport::errorOf([&] { stats->updateStat("x", 5.0f); }), "ERROR REQUESTED INVALID GAME STAT x");
    EXPECT_EQ(testsupport::errorOf([&] { stats->getStat(""); }), "ERROR REQUESTED INVALID GAME STAT ");
}

// "MAX" in capitals acts as max: 4 then 1 leaves 4.
TEST_F(GameStatsTest, TheTypeKeywordIsReadInAnyCase)
{
    addStat("loud", "MAX");
    StatsRef stats = restore();
    ASSERT_TRUE(stats);
    stats->updateStat("loud", 4.0f);
    stats->updateStat("loud", 1.0f);
    EXPECT_EQ(stats->getStat("loud"), 4.0f);
}

} // namespace
