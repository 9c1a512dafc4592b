// The thingy sequence: its timetable fires the events due on its own clock,
// in document order, at the level screen's attach points; it counts what is
// meant to be collected, sends every press and release to its thingies
// (one main hit per click, the others secondary), ends once nothing is due
// and nothing lives, and lets the engine's mouse go when it is destroyed.
#include "tests/source/game/bonuslevel/BonusLevelThingyFixture.h"

#include "source/data/FactorySlot.h"
#include "source/game/bonuslevel/BonusLevelFactories.h"

#include <functional>

namespace {

using bonustest::ThingyTest;
using engine::Vector2;

using SequenceTest = ThingyTest;

// The clock runs at twice real time, so the events due at 1 are reached after 0.5 real seconds.
// The "2,1" list of "b" shows that an event's times need not be sorted.
TEST_F(SequenceTest, EventsDueAtOneTimeFireInDocumentOrderWhenTheClockReachesThem)
{
    ASSERT_NE(makeSequence(R"xml(
        <thingydef name="b" lifetime="50"/>
        <thingydef name="a" lifetime="50"/>
        <thingyevent thingy="b" times="2,1"/>
        <thingyevent thingy="ghost" times="1"/>
        <thingyevent thingy="a" times="1"/>)xml"),
              nullptr);
    // Four is the two times of "b", plus one each for "ghost" and "a". The name without a
    // definition still counts as due.
    EXPECT_EQ(sequence->getRemainingCount(), 4);
    sequence->setTimeMultiplier(2.0f);
    // 0.49 × 2 = 0.98 on the sequence's clock, which is still short of 1, so nothing spawns and
    // the sequence is not over.
    EXPECT_FALSE(sequence->update(0.49f));
    EXPECT_TRUE(liveNames().empty());
    // 0.01 more brings the clock to exactly 1.0, which fires "b", "ghost" and "a" in the order
    // they are written.
    EXPECT_FALSE(sequence->update(0.01f));
    // A name without a definition spawns nothing.
    EXPECT_EQ(liveNames(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(sequence->getRemainingCount(), 1);
    // The clock reaches 2.0, which fires the last time of "b". Update still returns false because
    // three thingies live.
    EXPECT_FALSE(sequence->update(0.5f));
    EXPECT_EQ(liveNames(), (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_EQ(sequence->getRemainingCount(), 0);
}

TEST_F(SequenceTest, AHundredfoldClockFiresEveryEventAtOnceAndStillWaitsForTheLiveThingies)
{
    ASSERT_NE(makeSequence(R"xml(
        <thingydef name="t" lifetime="2"/>
        <thingyevent thingy="t" times="1,5,30"/>)xml"),
              nullptr);
    sequence->setTimeMultiplier(100.0f);
    // 0.3 × 100 = 30 on the sequence's clock, so the times 1, 5 and 30 all fall due in this one
    // update.
    EXPECT_FALSE(sequence->update(0.3f));
    EXPECT_EQ(sequence->getRemainingCount(), 0);
    ASSERT_EQ(liveNames().size(), 3u);
    engine::Component* first = live(0)->getSceneItem();
    // Each spawned thingy's scene item is put under the sequence's own scene item.
    EXPECT_EQ(first->getParent(), sequence->getSceneItem());
    // Thingies live in real time: two seconds, counted from the frame that
    // made them.
    EXPECT_FALSE(sequence->update(1.0f));
    // The lifetime is not scaled by the multiplier. 0.3 + 1.0 + 0.6 = 1.9 seconds is still under
    // the lifetime of 2.
    EXPECT_FALSE(sequence->update(0.6f));
    // 1.9 + 0.2 = 2.1 passes the lifetime of 2. All three thingies go, nothing is due, and update
    // returns true.
    EXPECT_TRUE(sequence->update(0.2f));
    EXPECT_TRUE(liveNames().empty());
}

TEST_F(SequenceTest, ASequenceWithNothingDueEndsAtItsFirstUpdate)
{
    ASSERT_NE(makeSequence(R"xml(<thingydef name="t"/>)xml"), nullptr);
    EXPECT_EQ(sequence->getRemainingCount(), 0);
    // A zero-length update is enough to end a sequence with nothing due and nothing live.
    EXPECT_TRUE(sequence->update(0.0f));
}

// Where an event's thingy is after 5 of its 10 seconds on the path
// "paths/down.xml" ((10, 10) to (10, 110)).
struct StartCase {
    // The startattach value; an empty string writes the attribute with no name.
    const char* attach;
    // The path's own halfway point is (10, 60). The path is shifted so that its first node (10,
    // 10) lands on the start point.
    Vector2<float> halfway;
};

TEST_F(SequenceTest, AThingyStartsAtItsAttachPointOrWithoutOneFollowsItsPathWhereItLies)
{
    const StartCase cases[] = {
        // The path begins at the attach point.
        {"start1", {100.0f, 250.0f}},
        // Named but missing: the path begins at the origin.
        {"nowhere", {0.0f, 50.0f}},
        // No attach point: the path lies where it is written.
        {"", {10.0f, 60.0f}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.attach);
        ASSERT_NE(makeSequence(std::string(R"xml(<thingydef name="t" lifetime="10" rotspeed="0"/>
            <thingyevent thingy="t" times="0" spline="paths/down.xml" startattach=")xml") +
                               c.attach + "\"/>"),
                  nullptr);
        // With times="0", a zero-length update is enough to spawn the thingy.
        sequence->update(0.0f);
        ASSERT_EQ(liveNames().size(), 1u);
        // Five of the ten seconds of lifetime put the thingy halfway along the path.
        sequence->update(5.0f);
        EXPECT_FLOAT_EQ(live(0)->getPosition().x, c.halfway.x);
        EXPECT_FLOAT_EQ(live(0)->getPosition().y, c.halfway.y);
    }
}

TEST_F(SequenceTest, AThingyWithoutPathShowsAtItsAttachPointFromTheStart)
{
    ASSERT_NE(makeSequence(R"xml(<thingydef name="t" rotspeed="0"/>
        <thingyevent thingy="t" times="0" startattach="start2"/>)xml"),
              nullptr);
    sequence->update(0.0f);
    ASSERT_EQ(liveNames().size(), 1u);
    sequence->update(1.0f);
    // Without a spline, the thingy stays on the attach group "start2" at (400, 200).
    EXPECT_EQ(live(0)->getPosition(), Vector2<float>(400.0f, 200.0f));
}

// What spawning a kind of thingy from the timetable counts and sends.
struct SpawnCase {
    const char* name;
    const char* attributes;
    // The thingies expected to be live after the spawning update.
    int live;
    // Both the sequence's total and the number of "totalbonusitems" stats are expected to equal
    // this value.
    int total;
    // The stars expected to be handed to the HUD.
    int stars;
};

TEST_F(SequenceTest, OnlyThingiesThatStayAndCountAddToTheTotalAndAnInstantOneIsAStar)
{
    const SpawnCase cases[] = {
        {"counted", "", 1, 1, 0},
        {"not counted", R"(incitemcount="false")", 1, 0, 0},
        {"flying", R"(parabolic="true" flipvelocitymult="1")", 1, 0, 0},
        {"instant star", R"(makestarinstantly="true")", 0, 0, 1},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager, HUD and fixture outlive each loop pass, so their records are cleared before
        // each case.
        manager.events.clear();
        manager.stats.clear();
        hud.starsAdded.clear();
        ASSERT_NE(makeSequence(std::string(R"(<thingydef name="t" scoreevents="appear" )") + c.attributes +
                               R"(/><thingyevent thingy="t" times="0" startattach="start1"/>)"),
                  nullptr);
        sequence->update(0.0f);
        EXPECT_EQ(static_cast<int>(liveNames().size()), c.live);
        EXPECT_EQ(sequence->getTotalCount(), c.total);
        EXPECT_EQ(statCount("totalbonusitems"), c.total);
        ASSERT_EQ(static_cast<int>(hud.starsAdded.size()), c.stars);
        if (c.stars) {
            // An instant star starts at the attach point "start1", at scale 1 and distance 0.
            EXPECT_EQ(hud.starsAdded[0].start, Vector2<float>(100.0f, 200.0f));
            EXPECT_EQ(hud.starsAdded[0].startScale, 1.0f);
            EXPECT_EQ(hud.starsAdded[0].distance, 0.0f);
        }
        // The spawn's own events fire where it appears.
        ASSERT_EQ(firedEvents(), std::vector<std::string>{"appear"});
        EXPECT_EQ(manager.events[0].position, Vector2<float>(100.0f, 200.0f));
        // The spawn's events carry no points.
        EXPECT_EQ(manager.events[0].points, 0);
    }
}

// One click on that many collectables lying on one spot.
struct ComboCase {
    // The number of gems to spawn on "start1" before the click.
    int thingies;
    // The one event expected: "catch", with "_2" or "_3" added for the size of the combo.
    const char* mainEvent;
};

TEST_F(SequenceTest, OneClickOnSeveralThingiesFiresOnlyTheMainHitsEventsWithTheComboSuffix)
{
    // Four gems still give "catch_3", so the suffix stops growing at three.
    const ComboCase cases[] = {{1, "catch"}, {2, "catch_2"}, {3, "catch_3"}, {4, "catch_3"}};
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.thingies);
        manager.events.clear();
        manager.stats.clear();
        level->clickEvents.clear();
        ASSERT_NE(makeSequence(R"xml(
            <thingydef name="gem" lifetime="20" rotspeed="0" clickradius="10" changetoonclick="coin"/>
            <thingydef name="coin" lifetime="20" parabolic="true" flipvelocitymult="1" scoreevents="catch"/>
            <thingyevent thingy="gem" times="0,0.1,0.2,0.3" startattach="start1"/>)xml"),
                  nullptr);
        // The gems are due at 0, 0.1, 0.2 and 0.3. For example, 3 gems gives an update of 0.25,
        // which reaches the first three times only.
        sequence->update(0.05f + 0.1f * static_cast<float>(c.thingies - 1));
        ASSERT_EQ(static_cast<int>(liveNames().size()), c.thingies);
        // (103, 204) is 5 from the gems at (100, 200), inside their click radius of 10, so every
        // live gem is hit.
        click(103.0f, 204.0f);
        // The first gem is the main hit, and each other gem under the click counts as one of its
        // other hits.
        EXPECT_EQ(live(0)->getOtherHits(), c.thingies - 1);
        // Stopping the sequence's clock keeps any later gem from spawning while this update turns
        // the clicked gems into coins.
        sequence->setTimeMultiplier(0.0f);
        sequence->update(0.01f);
        EXPECT_EQ(liveNames(), std::vector<std::string>(static_cast<std::size_t>(c.thingies), "coin"));
        // Every gem becomes a coin, yet only one event fires.
        EXPECT_EQ(firedEvents(), std::vector<std::string>{c.mainEvent});
        // Every taken thingy counts as clicked and fires the level's click
        // events where it was.
        EXPECT_EQ(statCount("bonusitemsclicked"), c.thingies);
        ASSERT_EQ(static_cast<int>(level->clickEvents.size()), c.thingies);
        EXPECT_EQ(level->clickEvents[0], Vector2<float>(100.0f, 200.0f));
    }
}

// Both thingies lie on "start1" under the click. The ember comes first in the live list but does
// not take the main hit.
TEST_F(SequenceTest, ANastyThingyUnderTheClickIsNeverTheMainHit)
{
    ASSERT_NE(makeSequence(R"xml(
        <thingydef name="ember" lifetime="20" rotspeed="0" clickradius="10" nasty="true" changetoonclick="ash"/>
        <thingydef name="ash" lifetime="20" nasty="true" parabolic="true" flipvelocitymult="1" scoreevents="burn"/>
        <thingydef name="gem" lifetime="20" rotspeed="0" clickradius="10" changetoonclick="coin"/>
        <thingydef name="coin" lifetime="20" parabolic="true" flipvelocitymult="1" scoreevents="catch"/>
        <thingyevent thingy="ember" times="0" startattach="start1"/>
        <thingyevent thingy="gem" times="0" startattach="start1"/>)xml"),
              nullptr);
    sequence->update(0.0f);
    click(100.0f, 200.0f);
    // The ember is still clicked, so it will change as well.
    EXPECT_TRUE(live(0)->isClicked());
    // The gem is the main hit, and the ember is not counted among its other hits.
    EXPECT_EQ(live(1)->getOtherHits(), 0);
    EXPECT_FALSE(live(1)->isSecondary());
    sequence->update(0.01f);
    // The nasty one changes too, on its own.
    EXPECT_EQ(liveNames(), (std::vector<std::string>{"ash", "coin"}));
    // "burn" comes from the ember's own change. "catch" has no suffix because the combo is the gem
    // alone.
    EXPECT_EQ(firedEvents(), (std::vector<std::string>{"burn", "catch"}));
}

TEST_F(SequenceTest, EveryPressAndReleaseOfEitherButtonIsAClickInsideThePlayArea)
{
    using Signal = sigslot::signal1<const Vector2<int>&> engine::Engine::*;
    const Signal signals[] = {&engine::Engine::leftDownSignal, &engine::Engine::leftUpSignal,
                              &engine::Engine::rightDownSignal, &engine::Engine::rightUpSignal};
    for (Signal signal : signals) {
        for (bool inPlayArea : {true, false}) {
            // A fresh sequence for each case, so no earlier click carries over.
            ASSERT_NE(makeSequence(R"xml(<thingydef name="t" lifetime="20" clickradius="5"/>
                <thingyevent thingy="t" times="0" startattach="start2"/>)xml"),
                      nullptr);
            level->inPlayArea = inPlayArea;
            sequence->update(0.0f);
            (engine().*signal).emit(Vector2<int>(400, 200));
            // (400, 200) is exactly on "start2". The press or release takes the thingy only when
            // the level says the point is in the play area.
            EXPECT_EQ(live(0)->isClicked(), inPlayArea);
        }
    }
}

TEST_F(SequenceTest, ADestroyedSequenceNoLongerHearsTheMouse)
{
    ASSERT_NE(makeSequence(R"xml(<thingydef name="t" lifetime="20" clickradius="5"/>
        <thingyevent thingy="t" times="0" startattach="start2"/>)xml"),
              nullptr);
    sequence->update(0.0f);
    // This keeps the thingy alive after the fixture lets the sequence go.
    RefPtr<BonusLevelThingy> kept = live(0);
    // Releasing the fixture's reference to the sequence.
    sequence = nullptr;
    click(400.0f, 200.0f);
    // The click reaches the engine's signal but no longer reaches the thingy.
    EXPECT_FALSE(kept->isClicked());
}

TEST_F(SequenceTest, TheBonusLevelsRegistrationMakesTheRealSequence)
{
    // The fixture's slot filler is removed here, so the factory comes only from the registration
    // call.
    slots.empty<BonusLevelThingySequenceClass>();
    registerBonusLevelFactories();
    RefPtr<BonusLevelThingySequenceClass> sequenceClass = new BonusLevelThingySequenceClass;
    RefPtr<BonusLevelThingySequence> made =
        dynamic_cast<BonusLevelThingySequence*>(sequenceClass->createInstance());
    ASSERT_NE(made, nullptr);
    // The made sequence refers back to the class that created it.
    EXPECT_EQ(made->getDataClass(), sequenceClass.get());
}

} // namespace
