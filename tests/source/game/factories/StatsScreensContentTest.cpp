// The game's own statistics pages, from the built data as loose files and
// from the archive, made through the game layer's registration: both build
// without a warning, the chapter's page takes its title, and a count over
// known statistics ends on their values, the gold medal of the coins and
// the total, all within one view of the game's journal.

#include "engine/UpdateContext.h"
#include "source/data/DataAccess.h"
#include "source/data/GameStatsClass.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/game/stats/GameStats.h"
#include "source/game/statscreen/GameStatsScreen.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "tests/support/game/StandInGameMgr.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using StatsScreensContent = datatest::GameContent;

TEST_P(StatsScreensContent, BothPagesCountTheGamesStatisticsToTheirTotalAndMedal)
{
    testsupport::StandInGameMgr manager;
    for (const char* name : {"postchapter", "chapter"}) {
        RefPtr<IGameStatsScreen> made = instantiateClassRefAs<IGameStatsScreen, GameStatsScreenClass>(name);
        auto* screen = dynamic_cast<GameStatsScreen*>(made.get());
        ASSERT_NE(screen, nullptr) << name;
        RefPtr<GameStats> stats(new GameStats(findDataItemAs<GameStatsClass>("std"), nullptr));
        stats->updateStat("coins", 120.0f);
        stats->updateStat("longestpath", 9.0f);
        stats->updateStat("time", 300.0f);
        stats->updateStat("targettime", 330.0f);
        made->setStats(stats.get());
        made->setTitle("Chapter 1");
        if (std::string(name) == "chapter") {
            EXPECT_EQ(screen->findTextItem("statstitle")->getString(), "Chapter 1");
        }
        engine::Component* medal = screen->findComponent("coinsmedal");
        ASSERT_NE(medal, nullptr) << name;
        EXPECT_TRUE(medal->getMaskFlags() & engine::Component::FLAG_VISIBLE) << name;

        screen->start();
        for (int i = 0; i < 1000 && !made->isFinished(); ++i) {
            engine::UpdateContext context;
            context.timeStep = 0.05f;
            screen->update(&context);
        }
        ASSERT_TRUE(made->isFinished()) << name;
        EXPECT_EQ(screen->findTextItem("coins")->getString(), "120") << name;
        EXPECT_EQ(screen->findTextItem("longestpath")->getString(), "9") << name;
        EXPECT_EQ(screen->findTextItem("time")->getString(), "5:00") << name;
        // 120 x 10 + 9 x 50 + 110 (per cent of the target time) x 5.
        EXPECT_EQ(screen->findTextItem("total")->getString(), "2,200") << name;
        EXPECT_FALSE(medal->getMaskFlags() & engine::Component::FLAG_VISIBLE) << name;
        EXPECT_NE(std::count(app.playedSounds.begin(), app.playedSounds.end(), "statstick"), 0) << name;
        // The whole page, medal and total shown, fits one 500 x 300 view of the book.
        screen->updateBounds();
        EXPECT_LE(screen->getBounds().right, 500.0f) << name;
        EXPECT_LE(screen->getBounds().bottom, 300.0f) << name;
    }
    const auto named = [&](const std::string& event) {
        return std::count_if(manager.events.begin(), manager.events.end(),
                             [&](const auto& fired) { return fired.names == event; });
    };
    EXPECT_EQ(named("medal"), 2);
    EXPECT_EQ(named("chime"), 2);
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

// The gold medal goes to the coins gathered: a chapter's from four (what the
// first valley's first network pays), the whole game's from forty.
TEST_P(StatsScreensContent, TheCoinsWinTheMedalFromFourInAChapterAndFortyInTheGame)
{
    testsupport::StandInGameMgr manager;
    struct Case {
        const char* screen;
        float coins;
        bool won;
    };
    for (const Case& c : {Case{"chapter", 3.0f, false}, Case{"chapter", 4.0f, true}, Case{"postchapter", 39.0f, false},
                          Case{"postchapter", 40.0f, true}}) {
        RefPtr<IGameStatsScreen> made = instantiateClassRefAs<IGameStatsScreen, GameStatsScreenClass>(c.screen);
        auto* screen = dynamic_cast<GameStatsScreen*>(made.get());
        ASSERT_NE(screen, nullptr) << c.screen;
        RefPtr<GameStats> stats(new GameStats(findDataItemAs<GameStatsClass>("std"), nullptr));
        stats->updateStat("coins", c.coins);
        made->setStats(stats.get());
        screen->start();
        for (int i = 0; i < 1000 && !made->isFinished(); ++i) {
            engine::UpdateContext context;
            context.timeStep = 0.05f;
            screen->update(&context);
        }
        ASSERT_TRUE(made->isFinished()) << c.screen;
        const bool shown = !(screen->findComponent("coinsmedal")->getMaskFlags() & engine::Component::FLAG_VISIBLE);
        EXPECT_EQ(shown, c.won) << c.screen << " with " << c.coins << " coins";
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, StatsScreensContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
