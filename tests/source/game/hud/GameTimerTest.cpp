// The sun timer over a small layout: its countdown near the end, freezing
// and thawing, segments that end with their events and swing the face, the
// bonus count's thresholds, the turn back between levels, the checks on its
// data, and how the HUD carries it.
#include "engine/ClipPane.h"
#include "engine/Container.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/GameTimerClass.h"
#include "source/data/MessageMap.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/hud/GameTimer.h"
#include "source/game/hud/VornhelmHUD.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/TestSurface.h"
#include "tests/support/game/CoinScaleFixture.h"
#include "tests/support/game/StandInHud.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testsupport::StandInGameMgr;

// The timer's layout: the wheel in "layer0", the suns, the hand, the frost,
// the time text and the countdown's place in "layer1" at (500, 100).
const char* const kTimerLayout = R"xml(<screen name="timer" screenSize="800, 600">
  <group name="layer0" x="500" y="100">
    <rect name="sunwheel" bounds="0, 0, 4, 4" color="255, 255, 255"/>
  </group>
  <group name="layer1" x="500" y="100">
    <group name="sun1" x="10" y="-20"/>
    <group name="sun2" x="30" y="-10"/>
    <rect name="hand" bounds="0, 0, 2, 20" color="217, 160, 43"/>
    <rect name="freezeimg" bounds="0, 0, 40, 20" color="169, 236, 255"/>
    <text name="timetext" string="0" font="fonts/f.xml" x="0" y="14"/>
    <group name="splatattach" x="0" y="-24"/>
  </group>
</screen>)xml";

GameTimerClass::Segment segment(float timeAlpha, float markDegrees, const std::string& face,
                                const std::string& sun = std::string(), const std::string& explode = std::string())
{
    GameTimerClass::Segment s;
    s.timeAlpha = timeAlpha;
    // Degrees to radians: the fixture's -90 becomes about -1.5708, which the rotation checks
    // compare against with the same factor.
    s.rotationMark = markDegrees * 0.017453292f;
    s.timerFace = face;
    s.sunImgAttach = sun;
    s.explodeEvent = explode;
    s.rotateComponents = {"hand"};
    return s;
}

// The data checks compare only the headline of an error text. With no newline, find returns npos
// and substr keeps the whole text.
std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

class GameTimerTest : public testsupport::HeadlessEngineTest {
protected:
    GameTimerTest()
    {
        setup.dir.write("data/screens/timer.xml", kTimerLayout);
        setup.theme->addSurface("dawn", new testsupport::TestSurface(40, 20));
        setup.theme->addSurface("noon", new testsupport::TestSurface(40, 20));
        setup.theme->addSurface("dusk", new testsupport::TestSurface(40, 20));
        timerClass->name = "test";
        timerClass->layout = "screens/timer.xml";
        timerClass->warningTime = 30.0f;
        timerClass->superWarningTime = 10.0f;
        timerClass->countdownEvent = "count";
        timerClass->superCountdownEvent = "super";
        // Three segments. The first, at 0 with mark -90 degrees, is the starting point. The second
        // ends halfway, firing boom1 at sun1 on the dawn face. The third ends at the total, firing
        // boom2 at sun2 and swinging to noon.
        timerClass->segments = {segment(0.0f, -90.0f, "dawn"), segment(0.5f, 0.0f, "dawn", "sun1", "boom1"),
                                segment(1.0f, 90.0f, "noon", "sun2", "boom2")};
        manager.hud = &hud;
    }
    ~GameTimerTest() override { manager.hud = nullptr; }

    // Builds a fresh timer from the class as it stands now, so a test changes timerClass before
    // calling this. init loads the layout and is where the data checks throw.
    GameTimer& make()
    {
        timer = new GameTimer(timerClass.get());
        timer->init();
        return *timer;
    }
    // The level's part: the time runs by frames of a sixtieth of a second,
    // while the timer runs, is not frozen and is thawed, up to the total.
    void play(float seconds)
    {
        const float frame = 1.0f / 60.0f;
        // The loop steps by float frames, so a whole run can take one frame more than seconds
        // divided by 1/60. Tests therefore play slightly past a threshold, as with 69.9 and then
        // 0.2.
        for (float t = 0.0f; t < seconds; t += frame) {
            // Elapsed grows only while the timer runs, has no freeze time left and is thawed, and
            // is clamped at the total. update still runs every frame, so freeze time drains and
            // the frost fades even while time stands still.
            if (timer->running && timer->freezeTime <= 0.0f && timer->thawed)
                timer->elapsed = std::min(timer->total, timer->elapsed + frame);
            timer->update(frame);
        }
    }
    // Looks names up in the timer's own layout, so they refer to the items of kTimerLayout.
    engine::Component* item(const char* name) { return timer->getLayout()->findComponent(name); }
    // A component counts as shown when FLAG_VISIBLE is absent from its mask flags.
    bool shown(const char* name) { return (item(name)->getMaskFlags() & engine::Component::FLAG_VISIBLE) == 0; }

    testsupport::CoinScaleSetUp setup{engine()};
    StandInGameMgr& manager = setup.manager;
    testsupport::StandInHud hud;
    RefPtr<GameTimerClass> timerClass = new GameTimerClass;
    RefPtr<GameTimer> timer;
};

// --- the countdown ------------------------------------------------------------------------------

TEST_F(GameTimerTest, TheLastThirtySecondsCountDownAndTheLastTenAreTheSuperCountdown)
{
    GameTimer& t = make();
    t.reset(100.0f);
    t.running = true;
    // Playing to 99.5 s of 100 lets the announcement for the last whole second, 1, happen while
    // the total is not yet reached.
    play(99.5f);

    std::vector<std::string> texts;
    for (const StandInGameMgr::Event& event : manager.events) {
        if (event.names != "count" && event.names != "super")
            continue;
        // The event text is the number of whole seconds left. Above ten it must be the plain count
        // event; ten and below, the super one.
        const int second = std::stoi(event.text);
        EXPECT_EQ(event.names, second > 10 ? "count" : "super") << second;
        // Countdown events sit at splatattach: layer1's (500, 100) plus (0, -24) gives (500, 76).
        EXPECT_FLOAT_EQ(event.position.x, 500.0f);
        EXPECT_FLOAT_EQ(event.position.y, 76.0f);
        texts.push_back(event.text);
    }
    std::vector<std::string> expected;
    for (int second = 30; second >= 1; --second)
        expected.push_back(std::to_string(second));
    // Exactly one event per second from 30 down to 1, with no repeat and no gap.
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(t.isHurrying());
}

TEST_F(GameTimerTest, TheCountdownWaitsUntilLessThanTheWarningTimeRemains)
{
    GameTimer& t = make();
    t.reset(100.0f);
    t.running = true;
    // After 69.9 s, 30.1 s remain, more than the warning time. The only possible event is boom1
    // from the segment that ended at 50 s.
    play(69.9f);
    EXPECT_TRUE(manager.events.empty() || manager.events.back().names == "boom1");
    EXPECT_FALSE(t.isHurrying());
    // Another 0.2 s brings less than 30 s left, and the first count carries "30".
    play(0.2f);
    ASSERT_FALSE(manager.events.empty());
    EXPECT_EQ(manager.events.back().names, "count");
    EXPECT_EQ(manager.events.back().text, "30");
}

TEST_F(GameTimerTest, AnUntimedLevelNeverCountsDown)
{
    GameTimer& t = make();
    // A huge total stands for an untimed level: 120 s of play never comes within 30 s of its end.
    t.reset(1e8f);
    t.running = true;
    play(120.0f);
    for (const StandInGameMgr::Event& event : manager.events)
        EXPECT_TRUE(event.names != "count" && event.names != "super") << event.text;
    EXPECT_FALSE(t.isHurrying());
}

TEST_F(GameTimerTest, TheTimeTextShowsWithTheOptionOnlyUntilTheWarningTime)
{
    setup.app.timerTextOn = true;
    GameTimer& t = make();
    t.reset(100.0f);
    t.running = true;
    play(1.0f);
    EXPECT_TRUE(shown("timetext"));
    // After one second of 100, 99 s remain, shown in minutes and seconds as 1:39.
    EXPECT_EQ(t.getLayout()->findTextItem("timetext")->getString(), "1:39");
    // At about 71 s only 29 s remain, under the 30 s warning, so the text hides even with the
    // option on.
    play(70.0f);
    EXPECT_FALSE(shown("timetext"));

    // The same timer reset with the option off keeps the text hidden from the start.
    setup.app.timerTextOn = false;
    t.reset(100.0f);
    t.running = true;
    play(1.0f);
    EXPECT_FALSE(shown("timetext"));
}

TEST_F(GameTimerTest, AStoppedTimerNeitherEndsSegmentsNorCountsDown)
{
    GameTimer& t = make();
    t.reset(100.0f);
    // With elapsed set to 95 s of 100 but the timer stopped, update fires no countdown or segment
    // event and stays on segment 1.
    t.running = false;
    t.elapsed = 95.0f;
    t.update(0.5f);
    EXPECT_TRUE(manager.events.empty());
    EXPECT_EQ(t.getCurrentSegment(), 1);
}

// --- segments -----------------------------------------------------------------------------------

TEST_F(GameTimerTest, TheFirstSegmentEndsAtEveryReset)
{
    GameTimer& t = make();
    t.reset(100.0f);
    // reset ends segment 0 at once. The timer starts on segment 1 with the hand at segment 0's
    // mark of -90 degrees, and sun1 and the hand visible.
    EXPECT_EQ(t.getCurrentSegment(), 1);
    EXPECT_FALSE(t.isFinished());
    EXPECT_NEAR(t.getIndicatorRotation(), -90.0f * 0.017453292f, 1e-4f);
    EXPECT_TRUE(shown("hand"));
    EXPECT_TRUE(shown("sun1"));
}

TEST_F(GameTimerTest, ASingleSegmentFinishesAtOnceAndNeverCountsDown)
{
    // With one segment, reset's ending of the first leaves nothing to run. isFinished holds at
    // once, and no countdown comes even through the warning time.
    timerClass->segments = {segment(1.0f, 0.0f, "dawn")};
    GameTimer& t = make();
    t.reset(100.0f);
    EXPECT_TRUE(t.isFinished());
    t.running = true;
    play(99.0f);
    EXPECT_TRUE(manager.events.empty());
}

TEST_F(GameTimerTest, ASegmentsEndFiresItsEventAtItsSunAndSwingsToTheNextFace)
{
    GameTimer& t = make();
    t.reset(100.0f);
    t.running = true;
    // At 40 s into the segment running from 0 to 50 s, the hand has covered 40/50 of the way from
    // -90 degrees toward 0. That leaves -90 × 0.2 = -18 degrees.
    play(40.0f);
    EXPECT_NEAR(t.getIndicatorRotation(), -90.0f * 0.017453292f * (1.0f - 40.0f / 50.0f), 0.02f);
    EXPECT_EQ(t.getFaceName(), "dawn");

    // Another 10.2 s passes 50 s. The segment ends and boom1 fires at sun1: layer1's (500, 100)
    // plus (10, -20) gives (510, 80).
    play(10.2f);
    ASSERT_FALSE(manager.events.empty());
    EXPECT_EQ(manager.events.front().names, "boom1");
    EXPECT_FLOAT_EQ(manager.events.front().position.x, 510.0f);
    EXPECT_FLOAT_EQ(manager.events.front().position.y, 80.0f);
    EXPECT_FALSE(shown("sun1"));
    EXPECT_TRUE(shown("sun2"));
    EXPECT_EQ(t.getCurrentSegment(), 2);
    EXPECT_EQ(t.getFaceName(), "noon");
    // The face swings toward noon with direction 1. Once kSwingTime has passed, the direction
    // returns to 0 and the swing time to 0.
    EXPECT_EQ(t.getSwingDriver().direction, 1);
    play(GameTimer::kSwingTime + 0.1f);
    EXPECT_EQ(t.getSwingDriver().direction, 0);
    EXPECT_FLOAT_EQ(t.getSwingDriver().time, 0.0f);
}

TEST_F(GameTimerTest, ASegmentSetsItsMidasStateAndQueuesItsEvent)
{
    // All three segments share the dawn face, so only the midas changes show. The segments are
    // copied into a vector to set the midas fields, then written back.
    timerClass->segments = {segment(0.0f, 0.0f, "dawn"), segment(0.5f, 10.0f, "dawn"), segment(1.0f, 20.0f, "dawn")};
    std::vector<GameTimerClass::Segment> list(timerClass->segments.begin(), timerClass->segments.end());
    list[1].midasState = "morning";
    list[1].midasEvent = "sunup";
    list[2].midasState = "evening";
    timerClass->segments = {list[0], list[1], list[2]};
    GameTimer& t = make();
    t.reset(100.0f);
    t.running = true;
    // reset has already run segment 0's end. Clearing what it recorded leaves only the calls made
    // while playing.
    hud.queuedEvents.clear();
    hud.chapterCalls.clear();
    // 51 s passes the 50 s end of segment 1, so the segment with the evening state takes over.
    play(51.0f);
    // The morning gives way to the evening; the evening queues nothing.
    EXPECT_EQ(hud.chapterCalls, std::vector<std::string>({"midas morning off", "midas evening on"}));
    EXPECT_TRUE(hud.queuedEvents.empty());
    // Resetting again re-enters segment 1, whose midas event "sunup" is queued on the HUD.
    t.reset(100.0f);
    EXPECT_EQ(hud.queuedEvents, std::vector<std::string>({"sunup"}));
}

// --- freeze and thaw ------------------------------------------------------------------------------

TEST_F(GameTimerTest, FreezeTimeAddsUpAndTheIceHoldsUntilThawed)
{
    GameTimer& t = make();
    t.reset(100.0f);
    t.running = true;
    // Freeze times add up, 3 + 5 = 8, and the timer is no longer thawed.
    t.addFreezeTime(3.0f);
    t.addFreezeTime(5.0f);
    EXPECT_FLOAT_EQ(t.freezeTime, 8.0f);
    EXPECT_FALSE(t.thawed);

    // Ten seconds of frames drain the 8 s of freeze, but elapsed stays 0. Without a thaw, play
    // never advances time, and the frost stays fully opaque.
    play(10.0f);
    EXPECT_LE(t.freezeTime, 0.0f);
    EXPECT_FLOAT_EQ(t.elapsed, 0.0f);
    EXPECT_FLOAT_EQ(item("freezeimg")->getAlpha(), 1.0f);

    // The thaw plays the break sound once and spawns one ice debris effect at (500, 70), above
    // layer1's (500, 100).
    t.thaw();
    EXPECT_TRUE(t.thawed);
    EXPECT_EQ(setup.app.playedSounds, std::vector<std::string>({"timerfreezebreak"}));
    ASSERT_EQ(setup.app.effectsAt.size(), 1u);
    EXPECT_EQ(setup.app.effectsAt[0].name, "icedebris");
    EXPECT_FLOAT_EQ(setup.app.effectsAt[0].position.x, 500.0f);
    EXPECT_FLOAT_EQ(setup.app.effectsAt[0].position.y, 70.0f);
    // One more second fades the frost out fully and lets elapsed grow by nearly the whole second.
    play(1.0f);
    EXPECT_FLOAT_EQ(item("freezeimg")->getAlpha(), 0.0f);
    EXPECT_GT(t.elapsed, 0.9f);
}

TEST_F(GameTimerTest, NoThawWhileFreezeTimeIsLeftAndNoSecondBreak)
{
    GameTimer& t = make();
    t.reset(100.0f);
    // A thaw with 2 s of freeze left does nothing.
    t.addFreezeTime(2.0f);
    t.thaw();
    EXPECT_FALSE(t.thawed);
    // Once the 2 s drain, the first thaw breaks the ice. The second finds nothing to break, so
    // only one sound is played.
    play(2.1f);
    t.thaw();
    t.thaw();
    EXPECT_EQ(setup.app.playedSounds.size(), 1u);
}

TEST_F(GameTimerTest, TheNamedMessagesThawAndStopTheTimer)
{
    GameTimer& t = make();
    t.reset(100.0f);
    t.running = true;
    // Named messages reach the timer through the app's message map: levelcoolingdown stops it.
    getMessageSignal("levelcoolingdown", setup.app.getMessageMap()).emit();
    EXPECT_FALSE(t.running);
    t.addFreezeTime(0.5f);
    play(1.0f);
    // thawtimer thaws it once the half second of freeze has drained during the second of frames.
    getMessageSignal("thawtimer", setup.app.getMessageMap()).emit();
    EXPECT_TRUE(t.thawed);
}

// --- the bonus count ------------------------------------------------------------------------------

TEST_F(GameTimerTest, TheBonusCountSignalsEveryThresholdItPasses)
{
    // Each case gives the step as a fraction of the 60 s total, the elapsed time when counting
    // starts, and the progress values fed in. It also gives the expected number of bonusReached
    // emissions and the next threshold. In the second case the step is 15 s, so the thresholds run
    // 30, 45, 60. Progress 0.75 moves elapsed from 20 to 50, passing two of them.
    const struct {
        float step;
        float from;
        std::vector<float> progress;
        int signals;
        float threshold;
    } cases[] = {
        {0.5f, 20.0f, {0.1f, 0.5f, 1.0f}, 1, 60.0f},  // 30 passed once; 60 is never passed
        {0.25f, 20.0f, {0.75f}, 2, 60.0f},            // one step over 30 and 45
        {0.25f, 20.0f, {0.0f}, 0, 30.0f},
    };
    for (const auto& c : cases) {
        // Each case gets a new timer, so no threshold or connection carries over from the one
        // before.
        GameTimer& t = make();
        t.reset(60.0f);
        t.elapsed = c.from;
        t.bonusStep = c.step;
        int signals = 0;
        // A local slot object counts emissions through a pointer. It is disconnected before the
        // loop's scope ends.
        struct Counter : sigslot::HasSlots {
            int* count;
            void onReached() { ++*count; }
        } counter;
        counter.count = &signals;
        t.bonusReached.connect(&counter, &Counter::onReached);
        // startBonusCount fixes the first threshold from the elapsed time before any progress is
        // fed.
        t.startBonusCount();
        for (float p : c.progress)
            t.setProgress(p);
        EXPECT_EQ(signals, c.signals) << c.step << " " << c.from;
        EXPECT_FLOAT_EQ(t.nextBonusThreshold, c.threshold) << c.step << " " << c.from;
        t.bonusReached.disconnect(&counter);
    }
}

TEST_F(GameTimerTest, TheBonusCountStartsItsThresholdAfterTheElapsedTime)
{
    GameTimer& t = make();
    t.reset(60.0f);
    t.elapsed = 20.0f;
    t.bonusStep = 0.5f;
    t.startBonusCount();
    // The step is 0.5 of 60 = 30 s, and the first threshold is the first multiple of it past the
    // 20 s already elapsed.
    EXPECT_FLOAT_EQ(t.nextBonusThreshold, 30.0f);
    t.setProgress(0.5f);
    // Progress runs elapsed from where counting began toward the total: halfway from 20 to 60 is
    // 40.
    EXPECT_FLOAT_EQ(t.elapsed, 40.0f);
}

TEST_F(GameTimerTest, CountingAndResettingBreakTheIce)
{
    GameTimer& t = make();
    t.reset(60.0f);
    // Starting the bonus count breaks a pending freeze, setting thawed and clearing freeze time to
    // 0.
    t.addFreezeTime(5.0f);
    t.startBonusCount();
    EXPECT_TRUE(t.thawed);
    EXPECT_FLOAT_EQ(t.freezeTime, 0.0f);
    t.addFreezeTime(5.0f);
    // Starting the reset breaks a freeze the same way.
    t.startResetting();
    EXPECT_TRUE(t.thawed);
}

// --- resetting ------------------------------------------------------------------------------------

TEST_F(GameTimerTest, ResettingTurnsTheHandOnToTheStartAndShowsTheSunsAgain)
{
    GameTimer& t = make();
    t.reset(100.0f);
    t.running = true;
    // By 60 s segment 1 has ended, which hid sun1.
    play(60.0f);
    EXPECT_FALSE(shown("sun1"));
    t.startResetting();
    EXPECT_EQ(t.getCurrentState()->name(), std::string("Resetting"));
    // In Resetting, progress sets how far back the hand has turned. 0.5 leaves sun1 hidden.
    t.setProgress(0.5f);
    EXPECT_FALSE(shown("sun1"));
    // Progress 0.1 brings sun1 back and makes segment 1 current again.
    t.setProgress(0.1f);
    EXPECT_TRUE(shown("sun1"));
    EXPECT_EQ(t.getCurrentSegment(), 1);
    // reset returns to the elapsing state but leaves the timer stopped; the level must start it
    // again.
    t.reset(100.0f);
    EXPECT_TRUE(t.isElapsing());
    EXPECT_FALSE(t.running);
}

// --- the checks on its data -----------------------------------------------------------------------

TEST_F(GameTimerTest, ATimerWithoutSegmentsOrWithoutItsTextOrFrostStopsTheGame)
{
    // init's data checks throw an error whose headline names the class, here "test".
    timerClass->segments.clear();
    EXPECT_EQ(firstLine(testsupport::errorOf([&] { make(); })), "GAME TIMER test HAS NO SEGMENTS");

    // Two segments pass the segment check. Each pass renames one required item in a copy of the
    // layout, so its own error shows.
    timerClass->segments = {segment(0.0f, 0.0f, "dawn"), segment(1.0f, 0.0f, "dawn")};
    for (const char* missing : {"timetext", "freezeimg"}) {
        std::string layout = kTimerLayout;
        const std::string name = std::string("name=\"") + missing + "\"";
        // The renamed item keeps its element, but the timer can no longer find it by name.
        layout.replace(layout.find(name), name.size(), "name=\"other\"");
        setup.dir.write("data/screens/timer.xml", layout);
        EXPECT_EQ(firstLine(testsupport::errorOf([&] { make(); })),
                  std::string("GAME TIMER test NEEDS \"") + missing + "\"");
    }
}

// --- in the HUD ---------------------------------------------------------------------------------------

const char* const kHudLayout = R"xml(<screen name="hud" screenSize="800, 600">
  <group name="suntimerlayer0" x="700" y="170"/>
  <group name="suntimerlayer1" x="700" y="170"/>
  <group name="scaleattach" x="0" y="0"/>
  <group name="clickfrenzymeterattach" x="700" y="300"/>
</screen>)xml";

class GameTimerInHud : public GameTimerTest {
protected:
    GameTimerInHud()
    {
        setup.dir.write("data/hud.xml", kHudLayout);
        hudClass->layoutFile = "hud.xml";
        // The HUD finds its timer class by this name, which matches the key the timer class is
        // registered under.
        hudClass->gameTimerClass = "test";
        set->addItem(dataItemKey<CoinScaleClass>("std"), setup.scaleClass.get());
        set->addItem(dataItemKey<GameTimerClass>("test"), timerClass.get());
        setup.addFrenzyMeter(*set, slots);
        setup.addMidas(*set, slots);
        data->push(set, "hud data");
        slots.fill<CoinScaleClass>([](CoinScaleClass* c, void*) -> AbstractClassInstance* { return new CoinScale(c); });
        slots.fill<GameTimerClass>([](GameTimerClass* c, void*) -> AbstractClassInstance* { return new GameTimer(c); });
        manager.hud = nullptr;
    }

    testsupport::ScopedDataSetStack data;
    RefPtr<DataSet> set = new DataSet("hud data", false);
    testsupport::ScopedFactorySlots slots;
    RefPtr<VornhelmHUDClass> hudClass = new VornhelmHUDClass;
};

TEST_F(GameTimerInHud, TheHudPutsTheTimersLayersIntoItsGroups)
{
    RefPtr<VornhelmHUD> theHud = new VornhelmHUD(hudClass.get());
    theHud->init();
    ASSERT_TRUE(theHud->hasGameTimer());
    GameTimer* t = theHud->getGameTimer();
    // Each of the timer's two layers is moved under the HUD group with the matching index.
    EXPECT_EQ(t->getLayerItem(0)->getParent(), theHud->getLayout()->findGroup("suntimerlayer0"));
    EXPECT_EQ(t->getLayerItem(1)->getParent(), theHud->getLayout()->findGroup("suntimerlayer1"));
    // Layer 0 also serves as the timer's clip pane.
    EXPECT_EQ(t->getClipPane(), t->getLayerItem(0));
}

TEST_F(GameTimerInHud, AMissingTimerGroupLeavesThatLayerOutAndSaysSo)
{
    std::string layout = kHudLayout;
    // Renames "suntimerlayer1", all 14 characters of it, so the HUD lacks that group. init still
    // builds the timer and places layer 0.
    layout.replace(layout.find("suntimerlayer1"), 14, "elsewhere");
    setup.dir.write("data/hud.xml", layout);
    RefPtr<VornhelmHUD> theHud = new VornhelmHUD(hudClass.get());
    theHud->init();
    GameTimer* t = theHud->getGameTimer();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getLayerItem(0)->getParent(), theHud->getLayout()->findGroup("suntimerlayer0"));
    EXPECT_NE(t->getLayerItem(1)->getParent(), theHud->getLayout()->findGroup("elsewhere"));
    // The missing group's name appears in the log.
    EXPECT_TRUE(engine().logContains("\"suntimerlayer1\""));
}

TEST_F(GameTimerInHud, TheLevelsTimeRunsOnlyWhileTheTimerRunsUnfrozenAndStopsAtTheTotal)
{
    RefPtr<VornhelmHUD> theHud = new VornhelmHUD(hudClass.get());
    theHud->init();
    theHud->startGameTimer(10.0f, 0.5f);
    GameTimer* t = theHud->getGameTimer();
    // advanceGameTimer returns elapsed as a fraction of the total. While stopped it stays 0.
    EXPECT_FLOAT_EQ(theHud->advanceGameTimer(1.0f), 0.0f);
    theHud->setTimerRunning(true);
    // Running, 2 of 10 s gives 0.2.
    EXPECT_FLOAT_EQ(theHud->advanceGameTimer(2.0f), 0.2f);
    // With freeze time added, time holds at 0.2.
    theHud->addFreezeTime(1.0f);
    EXPECT_FLOAT_EQ(theHud->advanceGameTimer(2.0f), 0.2f);
    // 1.5 s of updates drain the 1 s freeze, but time still holds until the ice is broken.
    theHud->update(1.5f);
    EXPECT_FLOAT_EQ(theHud->advanceGameTimer(2.0f), 0.2f);
    theHud->breakTimerFreeze();
    EXPECT_TRUE(t->thawed);
    EXPECT_FALSE(theHud->isTimeUp());
    // After the thaw, 20 s more is clamped at the total, giving 1.0 and time up.
    EXPECT_FLOAT_EQ(theHud->advanceGameTimer(20.0f), 1.0f);
    EXPECT_TRUE(theHud->isTimeUp());
    // resetGameTimer puts the timer into its Resetting state.
    theHud->resetGameTimer();
    EXPECT_EQ(t->getCurrentState()->name(), std::string("Resetting"));
}

TEST_F(GameTimerInHud, TheLevelsCountReachesTheTimersBonusCount)
{
    RefPtr<VornhelmHUD> theHud = new VornhelmHUD(hudClass.get());
    theHud->init();
    // 60 s total with 20 s advanced leaves 40 s. The step of 0.5 gives one threshold, at 30 s,
    // ahead of the elapsed time.
    theHud->startGameTimer(60.0f, 0.5f);
    theHud->setTimerRunning(true);
    theHud->advanceGameTimer(20.0f);
    EXPECT_FLOAT_EQ(theHud->getTimerTimeLeft(), 40.0f);
    int signals = 0;
    struct Counter : sigslot::HasSlots {
        int* count;
        void onReached() { ++*count; }
    } counter;
    counter.count = &signals;
    ASSERT_TRUE(theHud->getTimerBonusSignal());
    theHud->getTimerBonusSignal()->connect(&counter, &Counter::onReached);
    theHud->startTimerBonusCount();
    // Progress 1.0 runs elapsed to the total. It passes 30 s once and leaves no time left; 60
    // itself does not signal.
    theHud->setTimerProgress(1.0f);
    EXPECT_EQ(signals, 1);
    EXPECT_FLOAT_EQ(theHud->getTimerTimeLeft(), 0.0f);
    theHud->getTimerBonusSignal()->disconnect(&counter);
}

TEST_F(GameTimerInHud, ANewLevelsBonusThresholdFollowsTheTimersTimes)
{
    RefPtr<VornhelmHUD> theHud = new VornhelmHUD(hudClass.get());
    theHud->init();
    GameTimer* t = theHud->getGameTimer();
    // Times left from an earlier level, set before the new one starts.
    t->total = 60.0f;
    t->elapsed = 20.0f;
    // startGameTimer sets the new step, replaces the total with 90, zeroes elapsed and leaves the
    // timer stopped.
    theHud->startGameTimer(90.0f, 0.25f);
    EXPECT_FLOAT_EQ(t->bonusStep, 0.25f);
    // 30 matches the earlier times: 0.25 of 60 is 15 s, and the first multiple past 20 s is 30.
    // Ninety seconds from 0 would give 22.5 instead.
    EXPECT_FLOAT_EQ(t->nextBonusThreshold, 30.0f);
    EXPECT_FLOAT_EQ(t->total, 90.0f);
    EXPECT_FLOAT_EQ(t->elapsed, 0.0f);
    EXPECT_FALSE(t->running);
}

} // namespace
