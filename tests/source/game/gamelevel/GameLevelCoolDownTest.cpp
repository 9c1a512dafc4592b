// The end of a level: play ends when the coins reach the goal or the time
// runs out, the cool-down decides success, thaws the board and waits for it,
// and the chooser runs the post-level states that apply, once each, to Done.
#include "tests/source/game/gamelevel/CellMixFixture.h"
#include "tests/source/game/gamelevel/CountingLayouts.h"

#include "resources/Theme.h"
#include "source/data/MessageMap.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/game/StubPot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gameleveltest::CellMixFixture;
using testsupport::StubCell;

namespace {

class GameLevelCoolDownTest : public CellMixFixture, public sigslot::HasSlots {
protected:
    GameLevelCoolDownTest()
    {
        levelClass->coinsToComplete = 10;
        levelClass->minCooldownTime = 0.3f;
        levelClass->levelCompleteSounds = {"fanfare"};
        levelClass->levelFailSounds = {"levelfail"};
        hud->coinGoal = 10;
        remake();
        engine().clearLog();
        app.pushResult = true;  // the bubble goes up
        app.theme = theme.get();
        getMessageSignal("levelcoolingdown", app.messages).connect(this, &GameLevelCoolDownTest::onCoolingDown);
        getMessageSignal("thawtimer", app.messages).connect(this, &GameLevelCoolDownTest::onThaw);
    }
    void onCoolingDown() { messages.push_back("levelcoolingdown"); }
    void onThaw() { messages.push_back("thawtimer"); }

    std::string stateName() const
    {
        GameLevel::LevelState* state = level->getCurrentState();
        return state ? state->getName() : "";
    }
    // Frames until the seconds are over or the level has changed its state.
    void run(float seconds, float step = 0.01f)
    {
        GameLevel::LevelState* start = level->getCurrentState();
        for (float done = 0.0f; done + step / 2 < seconds && level->getCurrentState() == start; done += step)
            level->update(step);
    }
    // The states the level entered, in order, from its log lines.
    std::vector<std::string> statesEntered()
    {
        std::vector<std::string> states;
        const std::string log = engine().getLog();
        const std::string mark = "STATE level l1t: ";
        for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
            const std::size_t from = at + mark.size();
            states.push_back(log.substr(from, log.find('\n', from) - from));
        }
        return states;
    }
    void makeTimed(float seconds)
    {
        levelClass->levelTime = seconds;
        hud->hasTimer = true;
        hud->timerTotal = seconds;
    }

    gameleveltest::CountingLayouts layouts{engine()};
    RefPtr<Theme> theme = new Theme;
    testsupport::FakeVornhelmApp app;
    std::vector<std::string> messages;
};

// The end test runs after the processors' tick: a level whose last coin
// lands while a processor still pays leaves play in that frame, and the
// processor goes on ticking in the cool-down.
TEST_F(GameLevelCoolDownTest, PlayEndsInTheFrameTheExpectedCoinsReachTheGoal)
{
    StubCell* cell = addCell("a", true);
    level->changeState(level->playState.get());
    PathSegmentList path = pathOf(cell);
    cell->networkCompleted.emit(path);
    ASSERT_EQ(processors.made.size(), 1u);

    hud->expectedCoins = 9;
    level->update(0.01f);
    EXPECT_EQ(stateName(), "Play");
    hud->expectedCoins = 10;
    level->update(0.01f);
    EXPECT_EQ(stateName(), "CoolDown");
    EXPECT_EQ(hud->midasEvents, std::vector<std::string>{"lastcoin"});
    EXPECT_TRUE(level->isSucceeded());
    EXPECT_TRUE(level->isPlayOver());
    EXPECT_EQ(messages, std::vector<std::string>{"levelcoolingdown"});

    EXPECT_TRUE(level->unlockProcessors.hasActive());
    processors.made[0]->done = true;
    level->update(0.01f);
    EXPECT_FALSE(level->unlockProcessors.hasActive());
}

TEST_F(GameLevelCoolDownTest, ATimedLevelEndsWhenItsTimeIsUpAndFails)
{
    makeTimed(1.0f);
    levelClass->desiredEndpoints = 0;
    levelClass->fadeTime = 0.5f;
    level->fadeTarget = level->boardFade = 1.0f;
    level->changeState(level->playState.get());
    run(0.9f);
    EXPECT_EQ(stateName(), "Play");
    run(0.2f);
    EXPECT_EQ(stateName(), "CoolDown");
    EXPECT_FALSE(level->isSucceeded());
    EXPECT_TRUE(hud->midasEvents.empty());
    EXPECT_EQ(app.playedSounds, std::vector<std::string>{"levelfail"});
    EXPECT_EQ(hud->chapterCalls, std::vector<std::string>{"midas gamefailed on"});
    EXPECT_TRUE(app.pushedScreens.empty());

    // A failure shows no bubble: the state ends after "mincooldowntime",
    // straight to Done with the board fading out.
    run(0.25f);
    EXPECT_EQ(stateName(), "CoolDown");
    run(0.1f);
    EXPECT_EQ(stateName(), "Done");
    EXPECT_TRUE(level->fadingOut);
    EXPECT_EQ(level->fadeTarget, 0.0f);
    EXPECT_TRUE(level->isFinished());
    for (int frame = 0; frame < 60; ++frame)
        level->update(0.01f);
    EXPECT_EQ(level->boardFade, 0.0f);
    EXPECT_FALSE(level->fadingOut);
    EXPECT_EQ(statesEntered(), (std::vector<std::string>{"Play", "CoolDown", "Done"}));
}

TEST_F(GameLevelCoolDownTest, AnUntimedLevelNeverEndsByTime)
{
    makeTimed(100000000.0f);
    hud->timerTotal = 1.0f;
    hud->timerElapsed = 5.0f;  // the timer says it is up
    levelClass->desiredEndpoints = 0;
    level->changeState(level->playState.get());
    run(3.0f);
    EXPECT_EQ(stateName(), "Play");
    EXPECT_FALSE(level->isTimed());
}

// A won level: the bubble, one thaw once nothing moves, the close after the
// board stood still again, then the chooser's states to Done.
TEST_F(GameLevelCoolDownTest, AWonLevelThawsClosesAndReachesDone)
{
    hud->expectedCoins = 12;
    hud->coinScaleBusy = true;
    level->changeState(level->coolDownState.get());
    EXPECT_TRUE(level->isSucceeded());
    EXPECT_EQ(app.playedSounds, std::vector<std::string>{"fanfare"});
    EXPECT_EQ(app.musicCalls, std::vector<std::string>{"stop"});
    ASSERT_EQ(app.pushedScreens.size(), 1u);
    EXPECT_FALSE(app.pushedScreens[0].sky);
    EXPECT_TRUE(app.pushedScreens[0].newInputLayer);

    run(2.0f);  // the coins still settle on the scale
    EXPECT_EQ(messages, std::vector<std::string>{"levelcoolingdown"});
    hud->coinScaleBusy = false;
    run(0.02f);
    EXPECT_EQ(messages, (std::vector<std::string>{"levelcoolingdown", "thawtimer"}));
    run(0.45f);
    EXPECT_TRUE(app.popRequests.empty());
    run(0.1f);
    EXPECT_EQ(app.popRequests.size(), 1u);
    EXPECT_EQ(stateName(), "CoolDown");
    run(0.2f);  // "mincooldowntime" after the close
    EXPECT_EQ(stateName(), "CoolDown");
    run(0.2f);
    EXPECT_EQ(stateName(), "JackpotCount");
    run(0.1f);  // no jackpot left: one frame
    EXPECT_EQ(stateName(), "CountMoney");
    // The money count closes only after the player has clicked its screen.
    run(2.0f);
    EXPECT_EQ(stateName(), "CountMoney");
    level->countMoneyState->onAction("hurry");
    run(0.7f);
    EXPECT_EQ(stateName(), "Done");
    EXPECT_TRUE(level->fadingOut);
    EXPECT_EQ(statesEntered(), (std::vector<std::string>{"CoolDown", "JackpotCount", "CountMoney", "Done"}));
    EXPECT_EQ(messages.size(), 2u);  // one thaw
}

// The thaw turns the cell of one randomly picked pot into its level-done
// form.
TEST_F(GameLevelCoolDownTest, TheThawSwitchesTheCellOfOneRandomPot)
{
    RefPtr<testsupport::StubPot> pot = new testsupport::StubPot;
    StubCell* cell = addCell("a", false);
    pot->contents = cell;
    recording->pickable = {pot.get()};
    hud->expectedCoins = 10;
    level->changeState(level->coolDownState.get());
    run(0.45f);
    EXPECT_TRUE(cell->levelDoneSwitches.empty());
    run(0.1f);
    ASSERT_EQ(cell->levelDoneSwitches.size(), 1u);
    EXPECT_FLOAT_EQ(cell->levelDoneSwitches[0].first, 0.15f);
    EXPECT_FLOAT_EQ(cell->levelDoneSwitches[0].second, 2.0f);
    run(2.0f);
    EXPECT_EQ(cell->levelDoneSwitches.size(), 1u);
    pot->contents = nullptr;
}

TEST_F(GameLevelCoolDownTest, PendingCellsHoldTheCoolDown)
{
    hud->expectedCoins = 10;
    StubCell* cell = addCell("a", false);
    level->setCellPending(cell, true);
    level->changeState(level->coolDownState.get());
    run(3.0f);
    EXPECT_EQ(stateName(), "CoolDown");
    EXPECT_EQ(messages, std::vector<std::string>{"levelcoolingdown"});
    level->setCellPending(cell, false);
    run(3.0f);
    EXPECT_EQ(stateName(), "JackpotCount");
}

// After a won cool-down the chooser runs, at most once each: the time count
// (timed levels), the jackpot count (untimed game modes using the chest),
// the money count, Done.
TEST_F(GameLevelCoolDownTest, TheChooserRunsThePostLevelStatesThatApply)
{
    const struct {
        bool timedLevel;
        bool timedGame;
        bool chest;
        std::vector<std::string> states;
    } cases[] = {
        {false, false, true, {"JackpotCount", "CountMoney", "Done"}},
        {false, false, false, {"CountMoney", "Done"}},
        {false, true, true, {"CountMoney", "Done"}},
        {true, false, true, {"TimeCount", "JackpotCount", "CountMoney", "Done"}},
        {true, true, true, {"TimeCount", "CountMoney", "Done"}},
    };
    // The screens are refused: each counting state ends after its close delay.
    app.pushResult = false;
    for (const auto& c : cases) {
        hud->hasTimer = c.timedLevel;
        levelClass->levelTime = c.timedLevel ? 30.0f : 100000000.0f;
        manager.timed = c.timedGame;
        levelClass->useJackpotChest = c.chest;
        level->succeeded = true;
        level->fadingOut = false;
        engine().clearLog();
        level->choosePostLevelState(nullptr);
        for (int frame = 0; frame < 200 && level->getCurrentState() != level->doneState.get(); ++frame)
            level->update(0.01f);
        EXPECT_EQ(statesEntered(), c.states) << c.timedLevel << c.timedGame << c.chest;
        EXPECT_TRUE(level->fadingOut);
        // Everything has run: nothing follows.
        level->choosePostLevelState(level->doneState.get());
        EXPECT_EQ(level->getCurrentState(), nullptr);
    }
}

// In an untimed game mode the cool-down books the level's time and twice it
// as the target time; timed game modes book them in the time count.
TEST_F(GameLevelCoolDownTest, LeavingTheCoolDownBooksTheTimeInUntimedGames)
{
    for (bool timedGame : {false, true}) {
        manager.timed = timedGame;
        manager.stats.clear();
        level->elapsed = 12.0f;
        level->changeState(level->coolDownState.get());
        level->changeState(level->doneState.get());
        if (timedGame) {
            EXPECT_TRUE(manager.stats.empty());
        } else {
            ASSERT_EQ(manager.stats.size(), 2u);
            EXPECT_EQ(manager.stats[0].name, "time");
            EXPECT_EQ(manager.stats[0].value, 12.0f);
            EXPECT_EQ(manager.stats[1].name, "targettime");
            EXPECT_EQ(manager.stats[1].value, 24.0f);
        }
    }
}

} // namespace
