// The start-up data checks on the game's own data, loose and from the
// archive, with the whole game registered: it passes without a warning, and a
// typo in a shipped tier, reward-action word or level list stops the start.

#include "engine/RefPtr.h"
#include "source/data/CellRewardActionClass.h"
#include "source/data/CellRewardClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameLevelClass.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/game/app/LoadValidator.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ShippedDataValidation : public datatest::GameContent {};

TEST_P(ShippedDataValidation, PassesWithoutAWarning)
{
    auto* appClass = findDataItemAs<VornhelmAppClass>("std");
    ASSERT_NE(appClass, nullptr);
    RefPtr<DataSet> top = getDataSetStack().getTop();
    ASSERT_TRUE(top);
    // The loading screen's files lie loose beside the archive.
    const bool archive = GetParam() == datatest::Source::ARCHIVE;
    if (archive)
        engine().setBaseDirectory(VH_GAMEDATA_ARCHIVE_DIR);
    EXPECT_EQ(testsupport::errorOf([&] {
                  LoadValidator(top.get(), appClass->loadingScreenLayout, archive)
                      .run();
              }),
              "");
    EXPECT_TRUE(engine().logContains("DATA CHECKS PASSED"));
    EXPECT_EQ(engine().getLog().find("WARNING"), std::string::npos) << engine().getLog();
}

// The shipped names: a level of the story whose tier its building lacks, or
// a coin reward whose action word is misspelt, stops the start.
TEST_P(ShippedDataValidation, RegressionATierOrActionWordTypoInTheShippedDataStopsBeforeTheTitle)
{
    RefPtr<DataSet> top = getDataSetStack().getTop();
    ASSERT_TRUE(top);
    auto run = [&] { return testsupport::errorOf([&] { LoadValidator(top.get(), "", false).run(); }); };
    auto* chapter = findDataItemAs<VornhelmChapterClass>("ch1");
    ASSERT_NE(chapter, nullptr);
    auto* level = findDataItemAs<GameLevelClass>("l1b", chapter->privateLevels.get());
    ASSERT_NE(level, nullptr);
    const std::string tier = level->buildingTierName;
    level->buildingTierName = "l1bb";
    EXPECT_EQ(run(), "LEVEL l1b (CHAPTER ch1) NAMES BUILDING TIER \"l1bb\", WHICH BUILDING ch1b LACKS");
    level->buildingTierName = tier;

    auto* coin = findDataItemAs<CellRewardClass>("coin_copper");
    ASSERT_NE(coin, nullptr);
    ASSERT_FALSE(coin->giveActions.empty());
    CellRewardActionClass& pop = *coin->giveActions.begin()->second.at(0);
    ASSERT_EQ(pop.action, "popcoin");
    pop.action = "popcion";
    EXPECT_EQ(run(), "CELL REWARD coin_copper NAMES UNKNOWN REWARD ACTION \"popcion\"");
    pop.action = "popcoin";
}

// A chapter's or a game's list naming no level passed the check, which
// skipped names it could not find: the game stopped only when play reached
// the slot, with "COULD NOT LOAD REQUESTED ITEM".
TEST_P(ShippedDataValidation, RegressionAMisspeltNameInALevelListPassedTheCheckUntilPlayReachedIt)
{
    RefPtr<DataSet> top = getDataSetStack().getTop();
    ASSERT_TRUE(top);
    auto run = [&] { return testsupport::errorOf([&] { LoadValidator(top.get(), "", false).run(); }); };
    auto* chapter = findDataItemAs<VornhelmChapterClass>("ch2");
    auto* story = findDataItemAs<VornhelmGameMgrClass>("storygame");
    ASSERT_NE(chapter, nullptr);
    ASSERT_NE(story, nullptr);
    const struct {
        std::vector<std::string>* list;
        std::string entry;
        std::string misspelt;
        std::string error;
    } cases[] = {
        {&chapter->levelProgression, "l2b", "l2bb", "CHAPTER ch2 NAMES UNKNOWN LEVEL \"l2bb\" IN \"levelprogression\""},
        {&story->bonusLevelProgression, "bonus2", "bonsu2",
         "GAME OPTIONS storygame NAMES UNKNOWN BONUS LEVEL \"bonsu2\" IN \"bonuslevelprogression\""},
        // The bonus round is no level of the chapter's, nor a level a round.
        {&chapter->levelProgression, "l2b", "bonus1", "CHAPTER ch2 NAMES UNKNOWN LEVEL \"bonus1\" IN \"levelprogression\""},
        {&story->bonusLevelProgression, "bonus2", "l1a",
         "GAME OPTIONS storygame NAMES UNKNOWN BONUS LEVEL \"l1a\" IN \"bonuslevelprogression\""},
    };
    for (const auto& c : cases) {
        auto entry = std::find(c.list->begin(), c.list->end(), c.entry);
        ASSERT_NE(entry, c.list->end()) << c.entry;
        *entry = c.misspelt;
        EXPECT_EQ(run(), c.error);
        *entry = c.entry;
    }
    EXPECT_EQ(run(), "");
}

INSTANTIATE_TEST_SUITE_P(Sources, ShippedDataValidation,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
