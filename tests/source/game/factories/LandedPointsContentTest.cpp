// Points that land after the level's end has booked the score, with the
// game's own data: the story's game manager, its splats and the coin meter's
// rank events, over its real progress record in a temporary store.
#include "dxdriver/RegistryKey.h"
#include "engine/UpdateContext.h"
#include "resources/SplatFactory.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/game/VornhelmChapter.h"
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

    // Frames of 0.1 s until every splat has landed (a minute at most).
    std::size_t splatsLeft() const
    {
        return static_cast<std::size_t>(manager->splats->getChildCount()) + manager->splats->getPendingCount();
    }
    void landEverything()
    {
        for (int frame = 0; frame < 600 && splatsLeft() > 0; ++frame) {
            engine::UpdateContext context;
            context.timeStep = 0.1f;
            engine().emitUpdate(context.timeStep);
            manager->splats->update(&context);
        }
        ASSERT_EQ(splatsLeft(), 0u);
    }
    // A value of the record as a new start reads it from the store.
    int storedInt(const char* name)
    {
        RefPtr<engine::PersistKey> stored(testsupport::TempStore::openUserKey(kGameKey));
        return stored ? static_cast<int>(stored->getInt(name, 0)) : -1;
    }
    int storedScore() { return storedInt("score"); }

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

// A pay-out whose splat set off before the level's end and landed after the
// next level had begun booked the whole score in memory, which by then held
// the next level's first points: a quit there and a resume of the saved game
// earned them again. The story's perfect bonus (500 points) lives 2 s today;
// the test's own splat of that kind lives 30 s, past the building and the
// next level's intro. Only the landed points go onto the record as the
// level's end wrote it.
TEST_P(LandedPointsContent, RegressionALateSplatBookedTheNextLevelsPoints)
{
    ASSERT_TRUE(manager);
    RefPtr<SplatFactory::SplatDefinition> late = new SplatFactory::SplatDefinition;
    late->lifeTime = {30.0f, 30.0f};
    late->velocityY = {-25.0f, -25.0f};
    manager->splats->addDefinition("lateperfect", late.get());
    ASSERT_TRUE(manager->loadChapter());
    auto* chapter = dynamic_cast<VornhelmChapter*>(manager->chapter.get());
    ASSERT_NE(chapter, nullptr);
    ASSERT_EQ(chapter->getCurrentLevelName(), "l1a");

    // l1a: a network pays at once, the perfect bonus sets off, the level ends.
    manager->fireEvents("_path_completed", {400.0f, 300.0f}, 120, "");
    manager->fireEvents("lateperfect", {400.0f, 300.0f}, 500, "");
    chapter->finishLevel();
    ASSERT_EQ(storedScore(), 120);

    // l1b begins and pays its first network before the bonus lands.
    chapter->changeState(chapter->levelPlayState.get());
    ASSERT_NE(chapter->getCurrentLevel(), nullptr);
    ASSERT_EQ(chapter->getCurrentLevelName(), "l1b");
    ASSERT_EQ(chapter->levelStartScore, 120);
    manager->fireEvents("_path_completed", {400.0f, 300.0f}, 80, "");
    landEverything();
    ASSERT_EQ(manager->progress.score, 700);
    EXPECT_EQ(storedScore(), 620) << "l1a's points and the bonus; l1b's wait for its end";

    // A quit, and the saved game resumes l1b from that score: l1b's points,
    // earned again, are counted once.
    chapter = nullptr;
    manager = nullptr;
    manager = new VornhelmGameMgr(findDataItemAs<VornhelmGameMgrClass>("storygame"), key.get());
    EXPECT_EQ(manager->progress.score, 620);
    ASSERT_TRUE(manager->loadChapter());
    EXPECT_EQ(manager->chapter->getCurrentLevelName(), "l1b");
}

// The story pays continues at 10000, 25000 and 50000 points. Landed points
// booked on the record bring the continue they reach from the stored score,
// as a resumed game would pay it; a continue that the next level's points
// reached in memory waits for that level's end, or a resume paid it twice.
TEST_P(LandedPointsContent, ALateSplatBooksTheContinueItsPointsReachFromTheStoredScore)
{
    ASSERT_TRUE(manager);
    RefPtr<SplatFactory::SplatDefinition> late = new SplatFactory::SplatDefinition;
    late->lifeTime = {30.0f, 30.0f};
    manager->splats->addDefinition("lateperfect", late.get());
    struct Case {
        int stored;
        int nextLevels;     // the next level's points before the splat lands
        int storedAdded;    // continues the record gains by the landing
        int inMemoryAdded;  // continues the game has paid by then
    };
    const Case cases[] = {
        {9800, 300, 1, 1},  // the next level's points pay it in memory, the bonus on the record
        {9000, 700, 0, 1},  // only both together reach it: the next level's end books it
        {9000, 300, 0, 0},
        {24800, 100, 1, 1},  // the bonus reaches the second one in memory and on the record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        manager->progress.score = c.stored;
        manager->progress.continues = 1;
        manager->initContinueThresholds(c.stored);
        manager->fireEvents("lateperfect", {400.0f, 300.0f}, 500, "");
        manager->saveProgress();
        manager->fireEvents("_path_completed", {400.0f, 300.0f}, c.nextLevels, "");
        landEverything();
        ASSERT_EQ(manager->progress.score, c.stored + c.nextLevels + 500);
        EXPECT_EQ(storedScore(), c.stored + 500);
        EXPECT_EQ(storedInt("continues"), 1 + c.storedAdded);
        EXPECT_EQ(manager->progress.continues, 1 + c.inMemoryAdded);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, LandedPointsContent, ::testing::Values(datatest::Source::LOOSE_FILES),
                         datatest::sourceName);

} // namespace
