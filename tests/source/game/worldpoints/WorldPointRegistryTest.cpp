// The world-point registry restored under the game mode's root from the real
// store in a temporary database: the stored form, dropped entries, sums,
// category names that are no plain key names, a failed save keeping the old
// points, and a key that fails its integrity check.

#include "dxdriver/RegistryKey.h"
#include "source/data/DataSet.h"
#include "engine/PersistKeyName.h"
#include "source/game/worldpoints/WorldPointRegistry.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;

// Each test gets a temporary store, logging on so logContains can be checked, and the registry's
// default factory in a pushed mode data set. The game-mode root points at the story mode's key.
class WorldPointRegistryTest : public testsupport::DataSetStackTest {
protected:
    WorldPointRegistryTest()
    {
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        engine().setLogging(true);
        RefPtr<DataSet> mode(new DataSet("mode", false));
        WorldPointRegistryFactory::addDefault(*mode);
        stack().push(mode.get(), "");
        openRoot();
    }
    ~WorldPointRegistryTest() override
    {
        PersistRootMap::instance().clear();
        root.reset();
    }

    void openRoot()
    {
        root = KeyRef(testsupport::TempStore::openUserKey("Vendor\\Game\\modes\\story"));
        ASSERT_TRUE(root);
        setPersistRoot(kPersistRootGameMode, root.get());
    }
    // A new run: every key closed, the databases opened again.
    void reopen()
    {
        PersistRootMap::instance().clear();
        root.reset();
        testsupport::TempStore::reopen();
        openRoot();
    }
    static KeyRef child(engine::PersistKey* parent, const std::string& name)
    {
        return KeyRef(dxdriver::openRegistryChildKey(parent, name));
    }
    // The registry's key has a child "wps", which holds one child key per category with one
    // integer value per entry.
    KeyRef registryKey() { return child(root.get(), "worldpointregistry:wps"); }
    KeyRef pointsKey() { return child(registryKey().get(), "wps"); }
    static std::vector<std::string> childNames(engine::PersistKey* key)
    {
        std::vector<std::string> names;
        // The list of names is checked with EXPECT because a helper that returns a value cannot
        // ASSERT.
        EXPECT_TRUE(key->getChildNames(names));
        return names;
    }
    static std::vector<std::string> valueNames(engine::PersistKey* key)
    {
        std::vector<std::string> names;
        EXPECT_TRUE(key->getValueNames(names));
        return names;
    }
    // The registry as a new run restores it.
    RefPtr<WorldPointRegistry> restored()
    {
        reopen();
        RefPtr<WorldPointRegistry> registry = WorldPointRegistry::restore();
        EXPECT_TRUE(registry);
        return registry;
    }

    testsupport::TempStore store;
    KeyRef root;
};

TEST_F(WorldPointRegistryTest, PointsSurviveARestartUnderTheGameModesRoot)
{
    {
        RefPtr<WorldPointRegistry> registry = WorldPointRegistry::restore();
        ASSERT_TRUE(registry);
        EXPECT_EQ(registry->getTotalPoints(), 0);
        registry->categories["chapter1"]["tower"] = 30;
        registry->categories["chapter1"]["bridge"] = 12;
        registry->categories["chapter2"]["tower"] = 5;
        ASSERT_TRUE(registry->save());
    }
    RefPtr<WorldPointRegistry> registry = restored();
    // Categories compare as ordered maps, so "bridge" comes before "tower".
    EXPECT_EQ(registry->categories, (WorldPointRegistry::Categories{{"chapter1", {{"bridge", 12}, {"tower", 30}}},
                                                                   {"chapter2", {{"tower", 5}}}}));
    // The total is 30 + 12 + 5 = 47, and chapter1 is 30 + 12 = 42.
    EXPECT_EQ(registry->getTotalPoints(), 47);
    EXPECT_EQ(registry->getCategoryPoints("chapter1"), 42);
    EXPECT_EQ(registry->getCategoryPoints("chapter2"), 5);
    EXPECT_EQ(registry->getCategoryPoints("chapter9"), 0);
    // Asking about an unknown category answers 0 without adding it to the map.
    EXPECT_EQ(registry->categories.count("chapter9"), 0u);
    EXPECT_TRUE(registryKey()->verify());
    // The registry key also stores its class name, "__default".
    EXPECT_EQ(registryKey()->getString("classname", ""), "__default");
    EXPECT_EQ(childNames(pointsKey().get()), (std::vector<std::string>{"chapter1", "chapter2"}));
}

TEST_F(WorldPointRegistryTest, EntriesOfZeroOrLessOrOfAnotherTypeAreDroppedFromTheStore)
{
    {
        RefPtr<WorldPointRegistry> registry = WorldPointRegistry::restore();
        registry->categories["c"]["keep"] = 3;
        ASSERT_TRUE(registry->save());
    }
    {
        KeyRef category = child(pointsKey().get(), "c");
        // The -5 is stored as its unsigned 32-bit wrap. The key is resealed so only the entry
        // filter, not the integrity check, decides what survives.
        category->setInt("zero", 0);
        category->setInt("negative", static_cast<uint32_t>(-5));
        category->setString("text", "7");
        registryKey()->seal();
    }
    RefPtr<WorldPointRegistry> registry = restored();
    EXPECT_EQ(registry->categories, (WorldPointRegistry::Categories{{"c", {{"keep", 3}}}}));
    // Restore by itself has already removed the dropped values from the store, not just from
    // memory.
    EXPECT_EQ(valueNames(child(pointsKey().get(), "c").get()), std::vector<std::string>{"keep"});
}

TEST_F(WorldPointRegistryTest, AnEmptyRegistryLeavesAnEmptyPointsKey)
{
    RefPtr<WorldPointRegistry> registry = WorldPointRegistry::restore();
    ASSERT_TRUE(registry->save());
    // Saving an empty registry still creates the points key, with no children and no values.
    ASSERT_TRUE(pointsKey()->exists());
    EXPECT_TRUE(childNames(pointsKey().get()).empty());
    EXPECT_TRUE(valueNames(pointsKey().get()).empty());

    // operator[] creates an empty category, and saving it gives a child key with no values.
    registry->categories["empty"];
    ASSERT_TRUE(registry->save());
    EXPECT_EQ(childNames(pointsKey().get()), std::vector<std::string>{"empty"});
}

TEST_F(WorldPointRegistryTest, SumsAreClampedToThe32BitRange)
{
    // Within "a", max + max is held at max. The total of max + 1 is also held at max rather than
    // wrapping.
    const int32_t most = std::numeric_limits<int32_t>::max();
    RefPtr<WorldPointRegistry> registry = WorldPointRegistry::restore();
    registry->categories["a"]["x"] = most;
    registry->categories["a"]["y"] = most;
    registry->categories["b"]["x"] = 1;
    EXPECT_EQ(registry->getCategoryPoints("a"), most);
    EXPECT_EQ(registry->getCategoryPoints("b"), 1);
    EXPECT_EQ(registry->getTotalPoints(), most);
    registry->categories["a"].erase("y");
    EXPECT_EQ(registry->getTotalPoints(), most) << "2147483647 + 1 stays at the top";
}

TEST_F(WorldPointRegistryTest, CategoryNamesThatAreNoPlainKeyNamesKeepTheirOwnKeys)
{
    // The names differ only in case or contain a slash, a backslash, or dots. Each gets a distinct
    // point value, 1 to 6, so a mix-up between keys would show.
    const std::vector<std::string> names = {"Ruins", "ruins", "AC/DC", "..", "a\\b", "."};
    {
        RefPtr<WorldPointRegistry> registry = WorldPointRegistry::restore();
        int points = 1;
        for (const std::string& name : names)
            registry->categories[name]["entry"] = points++;
        ASSERT_TRUE(registry->save());
    }
    RefPtr<WorldPointRegistry> registry = restored();
    int points = 1;
    for (const std::string& name : names)
        EXPECT_EQ(registry->getCategoryPoints(name), points++) << name;
    // Every stored child key name decodes through PersistKeyName, so category keys are kept in the
    // encoded form.
    for (const std::string& keyName : childNames(pointsKey().get())) {
        std::string decoded;
        EXPECT_TRUE(PersistKeyName::decode(keyName, decoded)) << keyName;
    }
}

TEST_F(WorldPointRegistryTest, ACategoryKeyThatNamesNoCategoryIsSkippedAndLogged)
{
    {
        RefPtr<WorldPointRegistry> registry = WorldPointRegistry::restore();
        registry->categories["good"]["a"] = 1;
        ASSERT_TRUE(registry->save());
        // A key named directly with raw text is not in the encoded form, so the restore skips it
        // and logs it. The total stays at 1.
        child(pointsKey().get(), "Bad Name")->setInt("a", 2);
    }
    RefPtr<WorldPointRegistry> registry = restored();
    EXPECT_EQ(registry->getTotalPoints(), 1);
    EXPECT_TRUE(engine().logContains("SKIPPED THE KEY \"%42ad%20%4Eame\""));
}

TEST_F(WorldPointRegistryTest, AFailedSaveKeepsTheStoredPointsAndAnswersFalse)
{
    RefPtr<WorldPointRegistry> registry = WorldPointRegistry::restore();
    registry->categories["chapter1"]["tower"] = 30;
    registry->categories["chapter2"]["gate"] = 4;
    ASSERT_TRUE(registry->save());

    // From now on, writes of any value named "broken" fail.
    ASSERT_TRUE(store.failWritesOfValue("broken"));
    registry->categories["chapter1"]["tower"] = 31;
    registry->categories["chapter3"]["broken"] = 9;
    // The failing save answers false and logs the failure.
    EXPECT_FALSE(registry->save());
    EXPECT_TRUE(engine().logContains("THE SAVE FAILED"));
    registry.reset();

    registry = restored();
    // Neither the changed tower (31) nor chapter3 was kept, and the key still verifies. The
    // earlier saved state stays whole.
    EXPECT_EQ(registry->categories, (WorldPointRegistry::Categories{{"chapter1", {{"tower", 30}}},
                                                                   {"chapter2", {{"gate", 4}}}}));
    EXPECT_TRUE(registryKey()->verify());
}

TEST_F(WorldPointRegistryTest, AKeyThatFailsItsCheckIsKeptAsACopyAndTheRegistryStartsEmpty)
{
    {
        RefPtr<WorldPointRegistry> registry = WorldPointRegistry::restore();
        registry->categories["chapter1"]["tower"] = 30;
        ASSERT_TRUE(registry->save());
        registryKey()->setString("classname", "__default "); // changed behind the seal
    }
    RefPtr<WorldPointRegistry> registry = restored();
    // The key failing its check makes the registry start empty and log the failure.
    EXPECT_EQ(registry->getTotalPoints(), 0);
    EXPECT_TRUE(engine().logContains("HASH CHECK FAILED WHILE RESTORING \"wps\""));
    // The old content is copied to a "__backup:"-prefixed sibling with the same layout, where the
    // tower's 30 can still be read.
    KeyRef backup = child(root.get(), "__backup:worldpointregistry:wps");
    ASSERT_TRUE(backup->exists());
    EXPECT_EQ(child(child(backup.get(), "wps").get(), "chapter1")->getInt("tower", 0), 30u);
    // After the restore, the registry's own key passes its check again.
    EXPECT_TRUE(registryKey()->verify());
}

} // namespace
