// A player's data restored under root 502 from the real store in a temporary
// database: a new player's values written at once, the seen tooltips read
// back lower-cased, values kept across runs, and play time and turn counts
// that stay exact after long play.

#include "dxdriver/RegistryKey.h"
#include "source/data/DataSet.h"
#include "source/game/users/VornhelmUserData.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/CommitWatch.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;
using DataRef = RefPtr<VornhelmUserData>;

// Each test gets a fresh temporary store. The constructor registers the default user-data factory
// in a pushed root data set, so VornhelmUserData::restore() can build the object, and then points
// the player root at the user's key.
class VornhelmUserDataTest : public testsupport::DataSetStackTest {
protected:
    VornhelmUserDataTest()
    {
        // Persist keys are opened through the registry-key functions, so every read and write goes
        // to the TempStore database rather than to memory.
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        RefPtr<DataSet> root(new DataSet("root", false));
        VornhelmUserDataFactory::addDefault(*root);
        stack().push(root.get(), "");
        openRoot();
    }
    ~VornhelmUserDataTest() override
    {
        // The root map is cleared before root is released, because setPersistRoot was given
        // root.get() as a raw pointer.
        PersistRootMap::instance().clear();
        root.reset();
    }

    void openRoot()
    {
        // openRoot returns void because gtest's ASSERT_TRUE can only be used in a function that
        // returns void.
        root = KeyRef(testsupport::TempStore::openUserKey("V\\G\\users\\ann"));
        ASSERT_TRUE(root);
        setPersistRoot(kPersistRootPlayer, root.get());
    }
    // The data as a new run restores them.
    DataRef restored()
    {
        // A new run is simulated by dropping every root and key and reopening the databases. What
        // restore() then sees is only what was actually committed.
        PersistRootMap::instance().clear();
        root.reset();
        testsupport::TempStore::reopen();
        openRoot();
        DataRef data = VornhelmUserData::restore();
        // EXPECT rather than ASSERT is used here, because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(data);
        return data;
    }
    // Opens the child key that holds the player's values directly, so tests can read the raw
    // stored values or change them behind the object's back.
    KeyRef dataKey() { return KeyRef(dxdriver::openRegistryChildKey(root.get(), "vornhelmuserdata:data")); }

    testsupport::TempStore store;
    KeyRef root;
};

TEST_F(VornhelmUserDataTest, ANewPlayersKeyHoldsEveryValueAtOnce)
{
    DataRef data = VornhelmUserData::restore();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->getShowTooltips());
    EXPECT_FALSE(data->isHeroModeUnlocked());
    EXPECT_EQ(data->getUserTurns(), 0);
    EXPECT_EQ(data->getUserTime(), 0.0);
    EXPECT_TRUE(data->shouldShowTooltip("anything"));

    KeyRef key = dataKey();
    // The defaults "missing" and 7 can never be confused with stored values, so these checks prove
    // the value exists and is not just the fallback.
    EXPECT_EQ(key->getString("seentooltips", "missing"), "");
    EXPECT_EQ(key->getInt("showtooltips", 7), 1u);
    EXPECT_EQ(key->getInt("heromodeunlocked", 7), 0u);
    // Bonus lifetime, play time and turns are stored as text, and all three start as "0".
    EXPECT_EQ(key->getString("bonusthingybonuslifetime", ""), "0");
    EXPECT_EQ(key->getString("userTime", ""), "0");
    EXPECT_EQ(key->getString("userTurns", ""), "0");
    // The key's seal already matches right after the first restore, with no explicit save.
    EXPECT_TRUE(key->verify());
}

TEST_F(VornhelmUserDataTest, SeenTooltipsReadBackLowerCasedOneKeyPerPart)
{
    VornhelmUserData::restore();
    {
        KeyRef key = dataKey();
        // Four comma-separated parts, one of them empty, should yield three entries. The key is
        // resealed so it passes its integrity check on the next restore.
        key->setString("seentooltips", "Alpha,,BETA,gamma");
        key->seal();
    }
    DataRef data = restored();
    EXPECT_EQ(data->getSeenTooltips(), (std::set<std::string>{"alpha", "beta", "gamma"}));
    // The lookup also lower-cases its argument, so "ALPHA" matches the stored "alpha".
    EXPECT_FALSE(data->shouldShowTooltip("ALPHA"));
    EXPECT_TRUE(data->shouldShowTooltip("delta"));
    data->setShowTooltips(false);
    // Turning tooltips off hides even a tooltip that has never been seen.
    EXPECT_FALSE(data->shouldShowTooltip("delta"));
}

TEST_F(VornhelmUserDataTest, ValuesSurviveARunAndClearingTheSeenTooltipsIsSaved)
{
    DataRef data = VornhelmUserData::restore();
    ASSERT_TRUE(data);
    data->addSeenTooltip("Coins");
    data->addSeenTooltip("a,b");  // cannot be one entry of the stored list
    data->setShowTooltips(false);
    data->setHeroModeUnlocked(true);
    data->setBonusThingyLifetime(2.5f);
    data->addUserTime(90.5);
    data->addUserTurn();
    data->addUserTurn();
    ASSERT_TRUE(data->save());
    data.reset();

    DataRef again = restored();
    // "Coins" comes back lower-cased, and "a,b" does not come back at all.
    EXPECT_EQ(again->getSeenTooltips(), (std::set<std::string>{"coins"}));
    EXPECT_FALSE(again->getShowTooltips());
    EXPECT_TRUE(again->isHeroModeUnlocked());
    EXPECT_FLOAT_EQ(again->getBonusThingyLifetime(), 2.5f);
    // Exact equality is fine here because 90.5 is exactly representable as a double.
    EXPECT_EQ(again->getUserTime(), 90.5);
    EXPECT_EQ(again->getUserTurns(), 2);

    // No save() follows, so clearing must write to the store by itself for the restored set to be
    // empty.
    ASSERT_TRUE(again->clearSeenTooltips());
    again.reset();
    EXPECT_TRUE(restored()->getSeenTooltips().empty());
}

// The values and the seal were written in separate commits: a game killed
// between them (as the story unlocked hero mode) found the key failing its
// check at the next start, and the player's data went with it.
TEST_F(VornhelmUserDataTest, RegressionAGameKilledAsItSavedThePlayersDataLostItToTheIntegrityCheck)
{
    DataRef data = VornhelmUserData::restore();
    ASSERT_TRUE(data);
    data->setHeroModeUnlocked(true);
    data->addSeenTooltip("coins");
    KeyRef key = dataKey();
    // Runs save() while counting the commits made on the data key and how many of them left the
    // key failing its check.
    const testsupport::SealedCommits count = testsupport::countSealedCommits(key.get(), [&] {
        EXPECT_TRUE(data->save());
    });
    // At least one commit must have happened, otherwise the zero unsealed count below would prove
    // nothing.
    EXPECT_GT(count.commits, 0);
    EXPECT_EQ(count.unsealed, 0) << "commits after which the key failed its check";
}

TEST_F(VornhelmUserDataTest, LongPlayTimeAndTurnCountsSurviveASaveExactly)
{
    DataRef data = VornhelmUserData::restore();
    ASSERT_TRUE(data);
    // At about 1.2 million a float's spacing is 0.125, so each 1/60 second added would round away.
    // The EXPECT_GT below checks that these three additions survive.
    data->addUserTime(1234567.25);
    for (int i = 0; i < 3; ++i)
        data->addUserTime(1.0 / 60.0);
    ASSERT_TRUE(data->save());
    // Captured after save() so the exact comparison demands that the stored text reproduces every
    // bit of the double.
    const double time = data->getUserTime();
    data.reset();
    {
        KeyRef key = dataKey();
        // Writes a large turn count by hand and reseals the key so the restore accepts it.
        key->setString("userTurns", "1234567");
        key->seal();
    }
    DataRef again = restored();
    EXPECT_EQ(again->getUserTime(), time);
    EXPECT_GT(again->getUserTime(), 1234567.25);
    EXPECT_EQ(again->getUserTurns(), 1234567);
}

TEST_F(VornhelmUserDataTest, NumbersInTheShortFloatFormStillRead)
{
    VornhelmUserData::restore();
    {
        KeyRef key = dataKey();
        key->setString("userTime", "1.5e+06");
        // The test expects "42.9" to be read back as 42 turns.
        key->setString("userTurns", "42.9");
        key->seal();
    }
    DataRef data = restored();
    EXPECT_EQ(data->getUserTime(), 1.5e6);
    EXPECT_EQ(data->getUserTurns(), 42);
}

} // namespace
