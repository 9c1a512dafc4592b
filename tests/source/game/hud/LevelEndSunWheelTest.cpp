// The sun wheel of the game's real HUD at a timed level's end: it turns back
// with the board's fade, whether the level destroys itself after its chapter
// let it go or fades out through the coin count.
#include "engine/UpdateContext.h"
#include "source/game/gamelevel/GameLevel.h"
#include "source/game/hud/GameTimer.h"
#include "source/game/hud/VornhelmHUD.h"
#include "tests/support/game/BoardScenario.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A timed level of the scenario class (4 s, a fade of 1 s) on the game's real
// HUD, its sun timer run for a second of play.
class GameLevelOnTheRealHudTest : public testsupport::BoardScenario {
protected:
    GameLevelOnTheRealHudTest()
    {
        levelClass->levelTime = 4.0f;
        levelClass->desiredEndpoints = 0;
        layOut({{0, 0, 3}});
        levelClass->fadeTime = 1.0f;
        timer = realHud() ? realHud()->getGameTimer() : nullptr;
        frame(0.5f);
        frame(0.5f);
    }
    // The wheel's time after each of four frames of a quarter second, as
    // the board fades from 1 to 0.
    std::vector<float> wheelOverTheFade(const std::function<void(float)>& oneFrame)
    {
        std::vector<float> times;
        for (int i = 0; i < 4; ++i) {
            oneFrame(0.25f);
            times.push_back(timer->elapsed);
        }
        return times;
    }

    GameTimer* timer = nullptr;
};

// The wheel turns back with the board; once it has come most of the way
// round its segments are laid anew and it stands at its start for the next
// level.
void expectTheWheelTurnsBack(const std::vector<float>& times)
{
    const std::vector<float> turningBack = {0.25f, 0.5f, 0.75f, 0.0f};
    ASSERT_EQ(times.size(), turningBack.size());
    for (std::size_t i = 0; i < turningBack.size(); ++i)
        EXPECT_NEAR(times[i], turningBack[i], 1e-4f) << i;
}

// The chapter lets the level go from the HUD before the level destroys
// itself, and the level reached the timer only through the HUD it was
// given: the wheel stood at its end and jumped at the next level.
TEST_F(GameLevelOnTheRealHudTest, ASelfDestructingTimedLevelTurnsTheTimerBackWithItsFade)
{
    ASSERT_TRUE(timer);
    ASSERT_TRUE(level->isTimed());
    ASSERT_NEAR(realHud()->getTimerTimeLeft(), 3.0f, 0.05f);
    ASSERT_EQ(level->getBoardFade(), 1.0f);
    realHud()->endLevel(level.get());
    ASSERT_EQ(level->getHud(), nullptr);
    level->selfDestruct();
    EXPECT_STREQ(timer->getCurrentState()->name(), "Resetting");
    const std::vector<float> times = wheelOverTheFade([this](float dt) {
        engine::UpdateContext context;
        context.timeStep = dt;
        engine().updateSignal.emit(&context);
    });
    expectTheWheelTurnsBack(times);
    EXPECT_FALSE(level->selfReference) << "the fade is over";
}

// A won timed level ends its time count with the wheel resetting, then fades
// its board out through the coin count: the fade left the wheel out, so it
// stood at its end all through the count.
TEST_F(GameLevelOnTheRealHudTest, RegressionTheSunWheelTurnsBackWithTheBoardThroughTheCoinCount)
{
    ASSERT_TRUE(timer);
    endPlay();
    realHud()->resetGameTimer();  // as the time count ends
    level->fadingOut = true;       // as the chooser sends the level on to the count
    level->fadeTarget = 0.0f;
    const std::vector<float> times = wheelOverTheFade([this](float dt) { frame(dt); });
    expectTheWheelTurnsBack(times);
    EXPECT_FALSE(level->fadingOut);
}

} // namespace
