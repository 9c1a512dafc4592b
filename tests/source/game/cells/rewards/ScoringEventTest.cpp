// Scoring events on the stand-in game manager: the points with the class's
// default and the multiplier, when they are credited (at once, by the first
// splat's landing, or when the event goes), the delayed items, the absolute
// sub-event position and the kill events of pending splats.
#include "engine/UpdateContext.h"
#include "resources/Splat.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/game/VornhelmScoringEvent.h"
#include "tests/support/game/BoardScenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ItemDesc = VornhelmScoringEventClass::ItemDesc;

class ScoringEvents : public testsupport::BoardScenario {
protected:
    // Each call makes a new event from the one shared `eventClass`, so settings a test puts on the
    // class apply to every event made after them.
    RefPtr<VornhelmScoringEvent> make()
    {
        return RefPtr<VornhelmScoringEvent>(dynamic_cast<VornhelmScoringEvent*>(eventClass->createInstance()));
    }
    // Time reaches the events only through the engine's update signal, so delayed items fire here
    // and not through calls on the event.
    void step(float seconds)
    {
        engine::UpdateContext context;
        context.timeStep = seconds;
        engine().updateSignal.emit(&context);
    }
    // Two splats, "bonus" and "points", made for real.
    void twoSplats()
    {
        gameMgr.makesSplats = true;
        eventClass->splats = {ItemDesc({0.0f, 0.0f}, "bonus", 0.0f), ItemDesc({0.0f, 10.0f}, "points", 0.0f)};
    }
    RefPtr<VornhelmScoringEventClass> eventClass = new VornhelmScoringEventClass;
};

TEST_F(ScoringEvents, PointsTakeTheClassDefaultAndTheMultiplierTruncated)
{
    eventClass->instantPoints = true;
    eventClass->points = 5;
    // The first three rows trace as follows. 7 × 1.5 = 10.5, truncated to 10. A given 0 takes the
    // class's 5 × 1.0 = 5. A given -3 also takes the default, so 5 × 2.0 = 10.
    const struct {
        int given;
        float multiplier;
        int credited;
    } rows[] = {{7, 1.5f, 10}, {0, 1.0f, 5}, {-3, 2.0f, 10}, {3, 0.5f, 3}};
    for (const auto& row : rows) {
        gameMgr.score = 0;
        RefPtr<VornhelmScoringEvent> event = make();
        event->trigger({0.0f, 0.0f}, row.given, "", row.multiplier);
        EXPECT_EQ(gameMgr.score, row.credited) << row.given << " x " << row.multiplier;
        // Instant points are already paid, so releasing the event must not credit them again.
        event = nullptr;
        EXPECT_EQ(gameMgr.score, row.credited) << "credited once";
    }
}

TEST_F(ScoringEvents, WithoutInstantPointsOrSplatsThePointsComeWhenTheEventGoes)
{
    RefPtr<VornhelmScoringEvent> event = make();
    event->trigger({0.0f, 0.0f}, 4, "", 1.0f);
    EXPECT_EQ(gameMgr.score, 0);
    // With neither instant points nor splats, the 4 points wait for the event's release.
    event = nullptr;
    EXPECT_EQ(gameMgr.score, 4);
}

TEST_F(ScoringEvents, OnlyTheFirstSplatCarriesThePoints)
{
    twoSplats();
    RefPtr<VornhelmScoringEvent> event = make();
    event->trigger({0.0f, 0.0f}, 6, "%d", 1.0f);
    ASSERT_EQ(gameMgr.splats.size(), 2u);
    EXPECT_NE(gameMgr.splats[0].landing, nullptr);
    EXPECT_EQ(gameMgr.splats[1].landing, nullptr);
    EXPECT_EQ(gameMgr.splats[1].points, 6);
    // A negative life makes `removeFinishedSplats` drop both splats. The first splat's landing
    // credits the 6 points. The second splat shows 6 but credits nothing.
    for (const auto& splat : gameMgr.splats)
        splat.splat->remainingLife = -1.0f;
    gameMgr.removeFinishedSplats();
    EXPECT_EQ(gameMgr.score, 6);
    event = nullptr;
    EXPECT_EQ(gameMgr.score, 6);
}

// Ending the splats early hands the first one's landing its points at its
// removal: the score gets them exactly once.
TEST_F(ScoringEvents, FinishingThePendingSplatsEarlyStillCreditsThePointsOnce)
{
    twoSplats();
    // The "late" sound, 5 s out, keeps the event alive after the test releases it. The event's end
    // then comes inside `step(6.0f)`, and it must not pay the points a second time.
    eventClass->sounds = {ItemDesc({0.0f, 0.0f}, "late", 5.0f)};
    RefPtr<VornhelmScoringEvent> event = make();
    event->trigger({0.0f, 0.0f}, 6, "", 1.0f);
    event->finishPending();
    EXPECT_EQ(event->getPendingCount(), 0u);
    // The second removal checks that the landing credits only once.
    gameMgr.removeFinishedSplats();
    gameMgr.removeFinishedSplats();
    EXPECT_EQ(gameMgr.score, 6);
    event = nullptr;
    step(6.0f);  // the event runs out on its own
    EXPECT_EQ(gameMgr.score, 6);
}

TEST_F(ScoringEvents, ItemsFireAtTheirDelayAndTheEventLivesUntilTheyHave)
{
    eventClass->sounds = {ItemDesc({0.0f, 0.0f}, "now", 0.0f), ItemDesc({0.0f, 0.0f}, "later", 0.5f)};
    RefPtr<VornhelmScoringEvent> event = make();
    event->trigger({0.0f, 0.0f}, 1, "", 1.0f);
    EXPECT_EQ(app.playedSounds, std::vector<std::string>{"now"});
    const int held = event->getRefCount();
    // The count is 2: the test's reference plus the event's own hold while "later" waits. Once 0.3
    // + 0.2 = 0.5 s reaches that delay, the hold is dropped and the count is 1.
    EXPECT_EQ(held, 2);  // the event holds itself while items are left
    step(0.3f);
    EXPECT_EQ(app.playedSounds.size(), 1u);
    step(0.2f);
    EXPECT_EQ(app.playedSounds, (std::vector<std::string>{"now", "later"}));
    EXPECT_EQ(event->getRefCount(), 1);
}

TEST_F(ScoringEvents, ASubEventHappensAtItsOffsetItself)
{
    eventClass->subEvents = {ItemDesc({100.0f, 50.0f}, "tally", 0.0f)};
    eventClass->offset = {5.0f, 5.0f};
    RefPtr<VornhelmScoringEvent> event = make();
    event->trigger({10.0f, 10.0f}, 1, "", 1.0f);
    ASSERT_EQ(gameMgr.events.size(), 1u);
    EXPECT_EQ(gameMgr.events[0].names, "tally");
    // A sub-event happens at its own (100, 50), whatever the trigger position and offset, and it
    // carries no points. The event itself sits at 10 + 5 = 15.
    EXPECT_FLOAT_EQ(gameMgr.events[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(gameMgr.events[0].position.y, 50.0f);
    EXPECT_EQ(gameMgr.events[0].points, 0);
    EXPECT_FLOAT_EQ(event->getPosition().x, 15.0f);
}

TEST_F(ScoringEvents, FinishingFiresTheKillEventsOfSplatsStillShown)
{
    gameMgr.makesSplats = true;
    ItemDesc shown({0.0f, 0.0f}, "bonus", 0.0f);
    shown.killEvent = "bonusgone";
    ItemDesc ended({0.0f, 0.0f}, "points", 0.0f);
    ended.killEvent = "pointsgone";
    eventClass->splats = {shown, ended};
    eventClass->sounds = {ItemDesc({0.0f, 0.0f}, "late", 5.0f)};
    RefPtr<VornhelmScoringEvent> event = make();
    event->trigger({20.0f, 30.0f}, 1, "", 1.0f);
    // The second splat is gone after the step and the removal, so the first `finishPending` fires
    // only "bonusgone", at the trigger's x of 20.
    gameMgr.splats[1].splat->remainingLife = -1.0f;  // ends by itself
    step(0.01f);
    gameMgr.removeFinishedSplats();
    event->finishPending();
    ASSERT_EQ(gameMgr.events.size(), 1u);
    EXPECT_EQ(gameMgr.events[0].names, "bonusgone");
    EXPECT_FLOAT_EQ(gameMgr.events[0].position.x, 20.0f);
    EXPECT_TRUE(gameMgr.splats[0].splat->isFinished());
    event->finishPending();
    step(6.0f);
}

TEST_F(ScoringEvents, NothingHappensWithoutAGameManager)
{
    eventClass->instantPoints = true;
    eventClass->sounds = {ItemDesc({0.0f, 0.0f}, "now", 0.0f)};
    RefPtr<VornhelmScoringEvent> event = make();
    // The manager is cleared only around `trigger` and is restored before the checks. With no
    // manager, that call plays nothing and credits nothing.
    setVornhelmGameMgr(nullptr);
    event->trigger({0.0f, 0.0f}, 3, "", 1.0f);
    setVornhelmGameMgr(&gameMgr);
    EXPECT_TRUE(app.playedSounds.empty());
    EXPECT_EQ(gameMgr.score, 0);
}

} // namespace
