// The level's states: the intro's fade and warm-up, play's settle timer,
// turns, timer (and how long it waits for endpoints), building darkness and
// hurry-up music, the click frenzy and its two-phase cool-down, the perfect
// frenzy, and the self-destruction that fades the board out before the level
// lets itself go. (The sun wheel on the
// game's real HUD at the level's end is the HUD's: hud/LevelEndSunWheelTest.)
#include "tests/source/game/gamelevel/BareLevelFixture.h"

#include "engine/UpdateContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using gameleveltest::BareLevelFixture;
using testsupport::StubCell;

namespace {

class GameLevelStatesTest : public BareLevelFixture {
protected:
    void enter(GameLevel::LevelState* state) { level->changeState(state); }
    std::string stateName() const
    {
        GameLevel::LevelState* state = level->getCurrentState();
        return state ? state->getName() : "";
    }
    void run(float seconds, float step = 0.01f)
    {
        for (float done = 0.0f; done + step / 2 < seconds; done += step)
            level->getCurrentState()->update(step);
    }
    int turnsOf(const std::string& name) const
    {
        int turns = 0;
        for (const std::string& entry : journal)
            turns += entry == "turn " + name ? 1 : 0;
        return turns;
    }
};

TEST_F(GameLevelStatesTest, TheIntroPlaysAfterTheFadeAndWarmUp)
{
    levelClass->fadeTime = 1.0f;
    levelClass->warmupTime = 0.3f;
    enter(level->introState.get());
    EXPECT_EQ(host->calls, (std::vector<std::string>{"darkness 0.000000 0 0", "reset"}));
    EXPECT_EQ(level->fadeTarget, 1.0f);

    run(1.25f);
    EXPECT_EQ(stateName(), "Intro");
    run(0.1f);
    EXPECT_EQ(stateName(), "Play");
    EXPECT_TRUE(engine().logContains("STATE level l1t: Play"));
    EXPECT_TRUE(level->isPlaying());
}

// One turn per unlocked network, taken once the board has been steady for
// "boardsettledtime": never while a cell is pending or a processor runs.
TEST_F(GameLevelStatesTest, AnUnlockedNetworkGivesOneTurnOnceTheBoardIsSettled)
{
    levelClass->boardSettledTime = 0.1f;
    StubCell* a = addCell("a", false);
    addCell("b", false);
    enter(level->playState.get());
    level->chestTapPending = true;
    level->setCellPending(a, true);
    run(0.5f);
    EXPECT_EQ(level->getTurnCount(), 0);

    level->setCellPending(a, false);
    run(0.05f);
    EXPECT_EQ(level->getTurnCount(), 0);
    run(0.1f);
    EXPECT_EQ(level->getTurnCount(), 1);
    EXPECT_EQ(turnsOf("a"), 1);
    EXPECT_EQ(turnsOf("b"), 1);
    EXPECT_FALSE(level->chestTapPending);
    run(0.5f);
    EXPECT_EQ(level->getTurnCount(), 1);
}

// The timer and the meter run only while the board is settled with the
// level's endpoints in place; the building darkens and grows with the time.
TEST_F(GameLevelStatesTest, TheTimerRunsOnlyWhileSettledWithTheDesiredEndpoints)
{
    levelClass->levelTime = 60.0f;
    levelClass->desiredEndpoints = 2;
    levelClass->boardSettledTime = 0.1f;
    hud->hasTimer = true;
    hud->timerTotal = 10.0f;
    addCell("a", true);
    enter(level->playState.get());
    run(0.3f);
    EXPECT_FALSE(hud->timerRunning);

    addCell("b", true);
    run(0.01f);
    EXPECT_TRUE(hud->timerRunning);
    EXPECT_FALSE(hud->timerSteps.empty());
    ASSERT_GE(host->calls.size(), 2u);
    const float fraction = hud->timerElapsed / hud->timerTotal;
    EXPECT_EQ(host->calls[host->calls.size() - 2], "darkness " + std::to_string(fraction) + " 1 0");
    EXPECT_EQ(host->calls.back(), "progress " + std::to_string(fraction));

    level->setCellPending(cells[0].get(), true);
    run(0.01f);
    EXPECT_FALSE(hud->timerRunning);
}

// A board short of endpoints, busy or not, holds the sun for at most 10 s:
// one that gets none for longer would otherwise never end. The wait starts
// again each time the board has its endpoints.
TEST_F(GameLevelStatesTest, TheTimerWaitsForEndpointsNoLongerThanTenSeconds)
{
    levelClass->levelTime = 60.0f;
    levelClass->desiredEndpoints = 2;
    hud->hasTimer = true;
    hud->timerTotal = 100.0f;
    StubCell* a = addCell("a", true);
    level->setCellPending(a, true);
    enter(level->playState.get());
    run(9.9f, 0.1f);
    EXPECT_FALSE(hud->timerRunning);
    run(0.2f, 0.1f);
    EXPECT_TRUE(hud->timerRunning);

    level->setCellPending(a, false);
    addCell("b", true);
    run(0.3f, 0.1f);
    EXPECT_TRUE(hud->timerRunning);
    level->onCellGoingAway(cells.back().get());
    run(0.1f, 0.1f);
    EXPECT_FALSE(hud->timerRunning) << "the endpoints were back: the wait starts again";
    run(9.7f, 0.1f);
    EXPECT_FALSE(hud->timerRunning);
    run(0.3f, 0.1f);
    EXPECT_TRUE(hud->timerRunning);
}

TEST_F(GameLevelStatesTest, AHurryingTimerSwitchesToTheHurryUpMusicOnce)
{
    levelClass->levelTime = 60.0f;
    levelClass->hurryUpMusic = "hurry";
    hud->hasTimer = true;
    enter(level->playState.get());
    run(0.05f);
    EXPECT_NE(level->musicName, "hurry");
    hud->timerHurrying = true;
    run(0.01f);
    EXPECT_EQ(level->musicName, "hurry");
    EXPECT_FLOAT_EQ(level->musicDelay, 0.01f);
    level->musicDelay = -1.0f;
    run(0.01f);
    EXPECT_LT(level->musicDelay, 0.0f);
}

TEST_F(GameLevelStatesTest, PlayTakesAcidAndTheMeterOnlyWhileItLasts)
{
    enter(level->playState.get());
    EXPECT_EQ(hud->levelCalls, (std::vector<std::string>{"acid on", "in play"}));
    hud->levelCalls.clear();
    enter(level->doneState.get());
    EXPECT_EQ(hud->levelCalls,
              (std::vector<std::string>{"clear acid", "acid off", "break freeze", "out of play"}));
    EXPECT_FALSE(hud->timerRunning);
    EXPECT_TRUE(level->isFinished());
    EXPECT_FALSE(level->allowsCellActivity());
}

// The frenzy returns to play through its cool-down: 1.3 s, then the
// rewarded cells end and the explosion sounds, then 0.7 s more.
TEST_F(GameLevelStatesTest, AFrenzyReturnsToPlayAfterItsTwoCoolDownPhases)
{
    StubCell* rewarded = addCell("a", false);
    StubCell* other = addCell("b", false);
    enter(level->playState.get());
    enter(level->clickFrenzyState.get());
    EXPECT_TRUE(level->isClickFrenzy());
    EXPECT_FALSE(level->isPlaying());
    EXPECT_TRUE(level->boardQuiet);
    level->onFrenzyCellRewarded(rewarded);
    rewarded->setImageCondition("clickfrenzy_hover", true);

    enter(level->clickFrenzyCooldownState.get());
    EXPECT_EQ(manager.starGrowsCleared, 1);
    EXPECT_EQ(rewarded->rewardFinishesArmed, 1);
    ASSERT_EQ(rewarded->rewardFinishDelays.size(), 1u);
    EXPECT_LE(rewarded->rewardFinishDelays[0], 0.1f);
    EXPECT_EQ(other->rewardFinishesArmed, 0);
    EXPECT_EQ(rewarded->imageConditions.count("clickfrenzy_hover"), 0u);

    run(1.25f);
    EXPECT_TRUE(rewarded->rewardEndDelays.empty());
    run(0.1f);
    EXPECT_EQ(rewarded->rewardEndDelays.size(), 1u);
    EXPECT_EQ(other->rewardEndDelays.size(), 1u);
    run(0.6f);
    EXPECT_EQ(stateName(), "ClickFrenzyCooldown");
    run(0.1f);
    EXPECT_EQ(stateName(), "Play");
    EXPECT_TRUE(level->frenzyRewardedCells.empty());
}

// When every path cell of the board was rewarded in one frenzy, the perfect
// frenzy is fired at the cell and at the middle of the screen.
TEST_F(GameLevelStatesTest, RewardingEveryPathCellIsAPerfectFrenzy)
{
    StubCell* a = addCell("a", false);
    StubCell* b = addCell("b", false);
    enter(level->clickFrenzyState.get());
    level->onFrenzyCellRewarded(a);
    level->onFrenzyCellRewarded(a);
    EXPECT_TRUE(manager.events.empty());
    level->onFrenzyCellRewarded(b);
    ASSERT_EQ(manager.events.size(), 2u);
    EXPECT_EQ(manager.events[0].names, "perfectclickfrenzy");
    EXPECT_EQ(manager.events[1].names, "perfectclickfrenzyabspos");
    EXPECT_EQ(manager.events[1].position, (engine::Vector2<float>{500.0f, 300.0f}));
    EXPECT_EQ(hud->levelCalls.back(), "fast mode 0.750000");
}

// The level keeps itself alive, fades the board out on the engine's frames
// and lets itself go when the fade is down.
TEST_F(GameLevelStatesTest, ASelfDestructingLevelFadesOutThenLetsItselfGo)
{
    levelClass->fadeTime = 1.0f;
    level->setBoardFade(1.0f);
    level->selfDestruct();
    EXPECT_EQ(stateName(), "SelfDestruct");
    EXPECT_TRUE(level->isFinished());
    ASSERT_TRUE(level->selfReference);
    const int held = level->getRefCount();

    engine::UpdateContext frame;
    frame.timeStep = 0.6f;
    engine().updateSignal.emit(&frame);
    EXPECT_FLOAT_EQ(level->boardFade, 0.4f);
    EXPECT_TRUE(level->selfReference);
    level->selfDestruct();
    EXPECT_EQ(level->getRefCount(), held);

    engine().updateSignal.emit(&frame);
    EXPECT_EQ(level->boardFade, 0.0f);
    EXPECT_FALSE(level->selfReference);
    EXPECT_EQ(level->getRefCount(), held - 1);
    engine().updateSignal.emit(&frame);
}

// A host that can go before its level, as the chapter does when the game
// ends while the level still fades out.
class GoingHost : public gameleveltest::RecordingLevelHost {
public:
    ~GoingHost() override { gone.emit(); }
    sigslot::signal0* getHostGoneSignal() override { return &gone; }
    sigslot::signal0 gone;
};

// Game over tore the chapter down while its last level faded out; the fade
// then darkened the freed chapter's building.
TEST_F(GameLevelStatesTest, ALevelFadingOutAfterItsChapterWentNeverCallsIt)
{
    RefPtr<GoingHost> going = new GoingHost;
    level->setHost(going.get());
    levelClass->fadeTime = 1.0f;
    level->setBoardFade(1.0f);
    level->fadingOut = true;
    level->selfDestruct();

    engine::UpdateContext frame;
    frame.timeStep = 0.6f;
    engine().updateSignal.emit(&frame);
    ASSERT_FALSE(going->calls.empty());
    EXPECT_EQ(going->calls.back().rfind("darkness", 0), 0u);
    going = nullptr;
    EXPECT_EQ(level->getHost(), nullptr);
    engine().updateSignal.emit(&frame);
    EXPECT_EQ(level->boardFade, 0.0f);
    EXPECT_FALSE(level->selfReference);
}

} // namespace
