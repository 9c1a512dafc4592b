// The jackpot count after a story level won with jackpots left in its chest,
// with the game's data: the level is the game's own, on its own board and
// class, hosted by a stand-in chapter with the recording HUD; the count shows
// the game's jackpot counter, opens the chest and fires the level's jackpot
// bonus, and each "jackpot" fired pays the points of the game's own event.
#include "engine/Random.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/GameLevelClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/game/VornhelmScoringEvent.h"
#include "source/game/gamelevel/GameLevel.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "tests/support/game/StandInChapter.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/StandInHud.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class StoryJackpotContent : public datatest::GameContent {
protected:
    StoryJackpotContent()
    {
        // The stand-in is the fixture's member: a level holding it for a
        // frame must not be the last to let go of it.
        hud.addRef();
        hud.hasChest = true;
        gameMgr.hud = &hud;
        // The counting screens go up.
        app.pushResult = true;
        // Every event the level fires is the game's own, started as the game
        // manager starts it.
        gameMgr.onEvent = [this](const std::string& name) {
            RefPtr<VornhelmScoringEvent> event;
            {
                DataErrorSuppression quiet;
                event = instantiateClassAs<VornhelmScoringEvent>(name);
            }
            if (event)
                event->trigger(gameMgr.events.back().position, 0, "", 1.0f);
        };
    }
    ~StoryJackpotContent() override
    {
        VornhelmScoringEvent::endAllRunning();
        gameMgr.level = nullptr;
        if (level && level->getLevelScreen())
            level->detachHud(&hud);
        level = nullptr;
    }

    // The story level of the chapter, started on its board and playing.
    bool startLevel(const std::string& chapterName, const std::string& levelName)
    {
        VornhelmChapterClass* chapterClass = findDataItemAs<VornhelmChapterClass>(chapterName);
        if (!chapterClass || !chapterClass->privateLevels)
            return false;
        levelClass = findDataItemAs<GameLevelClass>(levelName, chapterClass->privateLevels.get());
        if (!levelClass)
            return false;
        level = new GameLevel(levelClass);
        gameMgr.level = level.get();
        level->attachHud(&hud);
        level->startLevel(static_cast<ILevelHost*>(chapter.get()));
        for (int frames = 0; frames < 400 && !level->isPlaying(); ++frames)
            frame(0.05f);
        return level->isPlaying();
    }
    void frame(float dt)
    {
        engine().advanceTicks(static_cast<int64_t>(dt * 1000.0f));
        level->update(dt);
    }
    std::string stateName() const
    {
        GameLevel::LevelState* state = level->getCurrentState();
        return state ? state->getName() : "";
    }
    // Frames of 0.02 s while the level is in that state (a minute at most).
    void runWhileIn(const std::string& state)
    {
        for (int frames = 0; frames < 3000 && stateName() == state; ++frames)
            frame(0.02f);
    }
    int fired(const std::string& name) const
    {
        return static_cast<int>(std::count_if(gameMgr.events.begin(), gameMgr.events.end(),
                                              [&](const auto& event) { return event.names == name; }));
    }
    void endLevel()
    {
        VornhelmScoringEvent::endAllRunning();
        gameMgr.level = nullptr;
        level->detachHud(&hud);
        level = nullptr;
    }

    testsupport::StandInHud hud;
    testsupport::StandInGameMgr gameMgr;
    RefPtr<testsupport::StandInChapter> chapter = new testsupport::StandInChapter;
    GameLevelClass* levelClass = nullptr;
    RefPtr<GameLevel> level;
};

// No story level set a jackpot bonus, so a chest kept through a won level
// opened on the jackpot counter and paid nothing: the event "jackpot" could
// never fire. Each story level now pays its bonus, one "jackpot" after the
// other at the counter's splat point, every one with its points.
TEST_P(StoryJackpotContent, RegressionAChestKeptThroughAWonStoryLevelOpenedAndPaidNoJackpot)
{
    engine::srand(4242);
    const VornhelmScoringEventClass* jackpot = findDataItemAs<VornhelmScoringEventClass>("jackpot");
    ASSERT_NE(jackpot, nullptr);
    ASSERT_GT(jackpot->points, 0) << "a jackpot pays points";
    struct Case {
        const char* chapter;
        const char* level;
    };
    for (const Case& c : {Case{"ch1", "l1a"}, Case{"ch1", "l1b"}, Case{"ch1", "l1c"}, Case{"ch2", "l2a"},
                          Case{"ch2", "l2b"}, Case{"ch2", "l2c"}}) {
        SCOPED_TRACE(c.level);
        gameMgr.events.clear();
        hud.countCalls.clear();
        hud.chestOpen = false;
        ASSERT_TRUE(startLevel(c.chapter, c.level));
        ASSERT_GT(levelClass->jackpotBonus, 0);
        ASSERT_GE(level->jackpotCount, 1) << "the chest holds jackpots";

        // The coins of the goal lie on the scale: the level is won.
        hud.expectedCoins = hud.coinGoal;
        hud.layCoins(hud.coinGoal, 1);
        runWhileIn("Play");
        ASSERT_EQ(stateName(), "CoolDown");
        runWhileIn("CoolDown");
        ASSERT_TRUE(level->isSucceeded());
        ASSERT_EQ(stateName(), "JackpotCount");

        // The game's jackpot counter shows the jackpots left; once it is in,
        // the chest opens and the bonus fires.
        ASSERT_FALSE(app.pushedScreens.empty());
        GenericScreen* counter = app.pushedScreens.back().screen;
        ASSERT_NE(counter->findTextItem("jackpotstring", false), nullptr);
        EXPECT_EQ(counter->findTextItem("jackpotstring")->getString(), std::to_string(level->jackpotCount));
        VornhelmScoringEvent::endAllRunning();
        const int scoreBefore = gameMgr.score;
        counter->setAlpha(1.0f);
        runWhileIn("JackpotCount");
        EXPECT_EQ(stateName(), "CountMoney");
        EXPECT_EQ(hud.countCalls, (std::vector<std::string>{"pop lock", "open chest", "drop lock pop"}));
        EXPECT_EQ(fired("jackpot"), levelClass->jackpotBonus);
        EXPECT_EQ(fired("postjackpot"), 1);
        ASSERT_FALSE(gameMgr.events.empty());
        EXPECT_EQ(gameMgr.events.back().names, "postjackpot") << "the cheer once all are in";

        // Each jackpot's points reach the score once its show has ended.
        VornhelmScoringEvent::endAllRunning();
        EXPECT_EQ(gameMgr.score - scoreBefore, levelClass->jackpotBonus * jackpot->points);
        EXPECT_EQ(engine().getLog().find("FATAL"), std::string::npos) << engine().getLog();
        endLevel();
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, StoryJackpotContent, ::testing::Values(datatest::Source::LOOSE_FILES),
                         datatest::sourceName);

} // namespace
