// A game's checkpoint under root 503 in the real store: the values round
// trip, a checkpoint never saved starts from the game manager's class, the
// factory filed as "__default" restores it, and deletion by id or key name.

#include "dxdriver/RegistryKey.h"
#include "source/data/DataSet.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/game/checkpoint/GameCheckpoint.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;

class CheckpointTest : public testsupport::DataSetStackTest {
protected:
    CheckpointTest()
    {
        // The key factories must be set before openRoot, because openRoot opens the root through
        // the store.
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        managerClass = new VornhelmGameMgrClass;
        // The first entry of each progression list is what a never-saved checkpoint starts from:
        // "meadow" and "bonus1" in the first test.
        managerClass->chapterProgression = {"meadow", "quarry"};
        managerClass->bonusLevelProgression = {"bonus1", "bonus2"};
        // A dataset has to be on the stack before registering the factory; with an empty stack,
        // registration returns false, as the last test shows.
        RefPtr<DataSet> set(new DataSet("game", false));
        stack().push(set.get(), "");
        EXPECT_TRUE(registerCheckpointFactory(managerClass.get()));
        openRoot();
    }
    ~CheckpointTest() override
    {
        // The root map is cleared before the root reference is dropped, so no registered root is
        // left pointing at a released key.
        PersistRootMap::instance().clear();
        root.reset();
    }

    void openRoot()
    {
        root = KeyRef(testsupport::TempStore::openUserKey("V\\G\\game"));
        ASSERT_TRUE(root);
        // Checkpoint keys are created as children of the key registered under kPersistRootGameMgr.
        setPersistRoot(kPersistRootGameMgr, root.get());
    }
    // Reports whether the root has a child key with the full name "gamecheckpoint:save".
    bool saveExists()
    {
        std::vector<std::string> names;
        root->getChildNames(names);
        return std::find(names.begin(), names.end(), "gamecheckpoint:save") != names.end();
    }

    testsupport::TempStore store;
    RefPtr<VornhelmGameMgrClass> managerClass;
    KeyRef root;
};

TEST_F(CheckpointTest, ACheckpointNeverSavedStartsAsANewGame)
{
    RefPtr<GameCheckpoint> checkpoint = GameCheckpoint::restore();
    ASSERT_TRUE(checkpoint);
    EXPECT_EQ(checkpoint->score, 0);
    // A new game starts with one continue, while score and stars start at zero.
    EXPECT_EQ(checkpoint->continues, 1);
    EXPECT_EQ(checkpoint->stars, 0);
    EXPECT_EQ(checkpoint->currentChapter, "meadow");
    EXPECT_EQ(checkpoint->currentBonusLevel, "bonus1");
}

TEST_F(CheckpointTest, SavedValuesComeBackInTheNextRun)
{
    {
        RefPtr<GameCheckpoint> checkpoint = GameCheckpoint::restore();
        ASSERT_TRUE(checkpoint);
        checkpoint->score = 12340;
        checkpoint->continues = 3;
        checkpoint->stars = 7;
        checkpoint->currentChapter = "quarry";
        checkpoint->currentBonusLevel = "bonus2";
        checkpoint->save();
        EXPECT_EQ(checkpoint->getPersistKey()->getName(), "gamecheckpoint:save");
        EXPECT_TRUE(checkpoint->getPersistKey()->verify());
    }
    // These steps act as a new run: clear the roots, drop the key, reopen the store and open the
    // root again. Values restored after this must come from the store.
    PersistRootMap::instance().clear();
    root.reset();
    testsupport::TempStore::reopen();
    openRoot();
    // The next run's game manager files its factory again.
    stack().removeAll();
    RefPtr<DataSet> set(new DataSet("game", false));
    stack().push(set.get(), "");
    // With a null manager class, restore still returns the saved values, so they come from the
    // stored key.
    ASSERT_TRUE(registerCheckpointFactory(nullptr));

    RefPtr<GameCheckpoint> checkpoint = GameCheckpoint::restore();
    ASSERT_TRUE(checkpoint);
    EXPECT_EQ(checkpoint->score, 12340);
    EXPECT_EQ(checkpoint->continues, 3);
    EXPECT_EQ(checkpoint->stars, 7);
    EXPECT_EQ(checkpoint->currentChapter, "quarry");
    EXPECT_EQ(checkpoint->currentBonusLevel, "bonus2");
}

TEST_F(CheckpointTest, DeletionTakesTheIdOrTheWholeKeyName)
{
    // Each pass saves and then deletes, first by the bare id and then by the full key name.
    for (const char* name : {"save", "gamecheckpoint:save"}) {
        SCOPED_TRACE(name);
        {
            RefPtr<GameCheckpoint> checkpoint = GameCheckpoint::restore();
            ASSERT_TRUE(checkpoint);
            checkpoint->score = 50;
            checkpoint->save();
        }
        ASSERT_TRUE(saveExists());
        EXPECT_TRUE(deletePersistedCheckpoint(name));
        EXPECT_FALSE(saveExists());
        RefPtr<GameCheckpoint> fresh = GameCheckpoint::restore();
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->score, 0);
        // The fresh checkpoint is released before deleting again, and the second delete still
        // returns true.
        fresh = nullptr;
        EXPECT_TRUE(deletePersistedCheckpoint(name));
    }
}

TEST_F(CheckpointTest, NothingIsFiledOrDeletedWithoutADatasetOrARoot)
{
    stack().removeAll();
    EXPECT_FALSE(registerCheckpointFactory(managerClass.get()));
    // With the roots cleared, deletion has no root to look under and returns false.
    PersistRootMap::instance().clear();
    EXPECT_FALSE(deletePersistedCheckpoint("save"));
}

} // namespace
