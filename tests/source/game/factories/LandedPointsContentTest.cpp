// Points that land after the level's end has booked the score, with the
// game's own data: the story's game manager, its splats and the coin meter's
// rank events, over its real progress record in a temporary store.
#include "dxdriver/RegistryKey.h"
#include "engine/UpdateContext.h"
#include "resources/SplatFactory.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/game/VornhelmGameMgr.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

namespace {

class LandedPointsContent : public datatest::GameContent {
protected:
    LandedPointsContent()
    {
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        key = RefPtr<engine::PersistKey>(testsupport::TempStore::openUserKey(kGameKey));
        VornhelmGameMgrClass* story = findDataItemAs<VornhelmGameMgrClass>("storygame");
        EXPECT_NE(story, nullptr);
        if (!story || !key)
            return;
        manager = new VornhelmGameMgr(story, key.get());
        // The scene's splat layer, as the game builds it.
        manager->splats = new SplatFactory;
        manager->splats->quiet = true;
        manager->splats->setTheme(app.theme);
        for (const std::string& file : story->splatsFiles)
            EXPECT_TRUE(manager->splats->loadSplatFile(file)) << file;
    }
    ~LandedPointsContent() override
    {
        manager = nullptr;
        PersistRootMap::instance().clear();
        key = nullptr;
    }

    // Frames until every splat has landed.
    void landEverything()
    {
        for (int frame = 0; frame < 100; ++frame) {
            engine::UpdateContext context;
            context.timeStep = 0.1f;
            engine().emitUpdate(context.timeStep);
            manager->splats->update(&context);
        }
        ASSERT_EQ(static_cast<std::size_t>(manager->splats->getChildCount()) + manager->splats->getPendingCount(), 0u);
    }
    // The score as a new start reads it from the store.
    int storedScore()
    {
        RefPtr<engine::PersistKey> stored(testsupport::TempStore::openUserKey(kGameKey));
        return stored ? static_cast<int>(stored->getInt("score", 0)) : -1;
    }

    static constexpr const char* kGameKey = "V\\G\\game";
    testsupport::TempStore store;
    RefPtr<engine::PersistKey> key;
    RefPtr<VornhelmGameMgr> manager;
};

// The coin meter's last rank fires its event as the bar reaches it, and its
// points come with the splat's landing; the level's end booked the score
// before that (at true speed the splat is still in the air), so a quit and a
// resume lost them. Points that set off after a booking are the next level's
// own and wait for its end.
TEST_P(LandedPointsContent, RegressionPointsLandingAfterTheLevelsSaveReachTheSavedRecord)
{
    ASSERT_TRUE(manager);
    manager->fireEvents("buildrankgold", {400.0f, 300.0f}, 0, "");
    ASSERT_EQ(manager->progress.score, 0) << "the rank's points ride on its splat";
    manager->saveProgress();  // the level's end books the score
    landEverything();
    ASSERT_EQ(manager->progress.score, 300);
    EXPECT_EQ(storedScore(), 300);

    // The next level's first points are not booked in the middle of it.
    manager->fireEvents("buildrankgold", {400.0f, 300.0f}, 0, "");
    landEverything();
    EXPECT_EQ(manager->progress.score, 600);
    EXPECT_EQ(storedScore(), 300);
}

INSTANTIATE_TEST_SUITE_P(Sources, LandedPointsContent, ::testing::Values(datatest::Source::LOOSE_FILES),
                         datatest::sourceName);

} // namespace
