// The HUD over a small layout of its own: the score text counts up to the
// game's score in fixed comma groups, the multiplier's events fire once per
// change and the crown waits for its message, Midas events wait for idle
// unlock processors, the chest is tapped by the character's tap visual (at
// once when he does not take the hint), the menu button takes clicks under a modal screen, the
// layout's actions reach the game, and a level shows its coin goal.
#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "engine/UpdateContext.h"
#include "resources/AnimationData.h"
#include "resources/CoinFlip.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/GameLevelClass.h"
#include "source/data/MessageMap.h"
#include "source/data/MidasDudeEventClass.h"
#include "source/data/MidasDudeVisualClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmSceneLayerClass.h"
#include "source/game/gamelevel/GameLevel.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/hud/MidasDude.h"
#include "source/game/hud/VornhelmHUD.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/TestSurface.h"
#include "tests/support/game/CoinScaleFixture.h"
#include "tests/support/game/ScriptedLevel.h"
#include "tests/support/game/StandInChapter.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/StubUnlockProcessor.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::StandInGameMgr;

// Every item the HUD looks up, as plain groups, rectangles and texts.
const char* const kFullHudLayout = R"xml(<screen name="hud" screenSize="800, 600">
  <group name="scaleattach" x="0" y="0"/>
  <group name="clickfrenzymeterattach" x="700" y="300"/>
  <group name="starstuff" x="40" y="50"><rect name="star" bounds="0, 0, 4, 4" color="255, 255, 255"/></group>
  <group name="bar" x="100" y="10">
    <group name="goaltextgroup"><text name="goalText" string="-" font="fonts/f.xml"/></group>
    <text name="continues" string="-" font="fonts/f.xml"/>
    <text name="scoreboardtext" string="-" font="fonts/f.xml"/>
    <group name="scoreevents" x="200" y="20"/>
    <rect name="scoregrill" bounds="0, 0, 10, 10" color="154, 99, 48"/>
    <rect name="scorecrown" bounds="0, 0, 10, 10" color="217, 160, 43"/>
    <rect name="menuBtn" bounds="380, 0, 40, 40" color="255, 255, 255"/>
    <rect name="showbuildingstring" bounds="0, 40, 40, 10" color="255, 255, 255"/>
    <rect name="returnstring" bounds="0, 40, 40, 10" color="255, 255, 255"/>
    <group name="midassplatattach" x="150" y="60"/>
    <group name="midasanimattach" x="560" y="400"/>
  </group>
</screen>)xml";


// The coin scale's set-up (its data folder, theme, application and game
// manager) with the HUD's layout beside the scale's and the test scale class
// as the HUD's "std".
class VornhelmHUDTest : public testsupport::HeadlessEngineTest {
protected:
    // Everything the HUD looks up during init must be in place before any test calls initAt: the
    // layout files, the scene and its layers, the "std" classes in a pushed data set, and the
    // factories for the scale and the meter. The constructor therefore only builds the HUD and
    // leaves init to each test.
    VornhelmHUDTest()
    {
        setup.dir.write("data/hud.xml", kFullHudLayout);
        // The meter layout's star count matches numStars below; both are 2.
        setup.dir.write("data/meter.xml", testsupport::frenzyMeterLayout(2, 40));
        meterClass->layout = "meter.xml";
        meterClass->numStars = 2;
        meterClass->starScoreEvent = "starscore";

        // "land" is the board's region and the scene starts there. The multiplier test that jumps
        // to "sky" relies on this to be away from the board.
        sceneClass->addRegion("sky", {0.0f, 0.0f});
        sceneClass->addRegion("land", {0.0f, 600.0f});
        sceneClass->setDefaultRegion("land");
        // The tests find the HUD's pieces in these layers: the star container in "underhud" and
        // the character in "midas".
        for (const char* layer : {"underhud", "hud", "coins", "midas"})
            sceneClass->addLayer(layer, new VornhelmSceneLayerClass, false);
        sceneClass->appendLayerOrder("underhud,hud,coins,midas");
        scene = VornhelmScene::create(sceneClass);
        scene->jumpToRegion("land");
        app.scene = scene.get();

        hudClass->layoutFile = "hud.xml";
        hudClass->gameTimerClass.clear();
        // At 100 points a second, one second of update moves the shown score by 100 while the gap
        // stays small.
        hudClass->pointCountSpeed = 100.0f;
        hudClass->continueSplat = "continuesplat";
        hudClass->scoreMultScoreEventAttach = "scoreevents";
        hudClass->scoreMultCrownAttach = "scorecrown";
        hudClass->scoreMultScoreboardGrillAttach = "scoregrill";
        // These four event names let eventNames() tell which multiplier branch fired: rising or
        // falling, with the reenable flag off or on.
        hudClass->scoreEventsOnScoreMult = "multup";
        hudClass->scoreEventsOnScoreNormal = "multdown";
        hudClass->scoreEventsOnScoreMultReenable = "multback";
        hudClass->scoreEventsOnScoreNormalUnenable = "multoff";

        // Both classes go in under the key "std", which is the name the HUD's class lookups use.
        set->addItem(dataItemKey<CoinScaleClass>("std"), setup.scaleClass.get());
        set->addItem(dataItemKey<ClickFrenzyMeterClass>("std"), meterClass.get());
        setup.addMidas(*set, slots);
        data->push(set, "hud data");
        // These factories make real CoinScale and ClickFrenzyMeter objects, so the scale and meter
        // tests drive the real code.
        slots.fill<CoinScaleClass>([](CoinScaleClass* c, void*) -> AbstractClassInstance* { return new CoinScale(c); });
        slots.fill<ClickFrenzyMeterClass>(
            [](ClickFrenzyMeterClass* c, void*) -> AbstractClassInstance* { return new ClickFrenzyMeter(c); });

        manager.chapter = &chapter;
        // The HUD is only constructed here. Tests that need a different starting score or layout
        // make a fresh one and call init on it.
        hud = new VornhelmHUD(hudClass.get());
    }
    ~VornhelmHUDTest() override
    {
        // The HUD is released while app.scene still points at the scene, so its teardown runs with
        // the scene it registered with. The menu test shows that releasing the HUD takes its
        // always-on input back from the scene.
        hud = nullptr;
        app.scene = nullptr;
    }

    // The HUD built with the game's score at that value.
    void initAt(int score)
    {
        // The score is set before init because init shows the game's score at once, without
        // counting up.
        manager.score = score;
        hud->init();
    }
    TextItem* text(const char* name) { return hud->getLayout()->findTextItem(name); }
    engine::Component* item(const char* name) { return hud->getLayout()->findComponent(name); }
    std::string scoreText() { return text("scoreboardtext")->getString(); }
    // Not hidden through the item's mask.
    bool shown(const char* name) { return (item(name)->getMaskFlags() & engine::Component::FLAG_VISIBLE) == 0; }
    // This returns the names of the events the game manager received, oldest first, so a whole
    // sequence can be compared in one check.
    std::vector<std::string> eventNames() const
    {
        std::vector<std::string> names;
        for (const StandInGameMgr::Event& event : manager.events)
            names.push_back(event.names);
        return names;
    }

    // Members are built in declaration order, and app and manager below are references into setup.
    // For that reason setup must stay declared first.
    testsupport::CoinScaleSetUp setup{engine()};
    testsupport::FakeVornhelmApp& app = setup.app;
    StandInGameMgr& manager = setup.manager;
    RefPtr<VornhelmSceneClass> sceneClass = new VornhelmSceneClass;
    RefPtr<VornhelmScene> scene;
    testsupport::ScopedDataSetStack data;
    // The set holds only raw pointers to the fixture's own class objects, which live as long as
    // the fixture.
    RefPtr<DataSet> set = new DataSet("hud data", false);
    testsupport::ScopedFactorySlots slots;
    RefPtr<VornhelmHUDClass> hudClass = new VornhelmHUDClass;
    RefPtr<ClickFrenzyMeterClass> meterClass = new ClickFrenzyMeterClass;
    testsupport::StandInChapter chapter;
    RefPtr<VornhelmHUD> hud;
};

// --- the score ----------------------------------------------------------------------------------

TEST(VornhelmHUDScore, TheScoreIsGroupedInThreesWithCommas)
{
    const struct {
        int score;
        const char* text;
    } cases[] = {{0, "0"},           {7, "7"},           {999, "999"},           {1000, "1,000"},
                 {1005, "1,005"},    {123456, "123,456"}, {1234567, "1,234,567"}, {1000000, "1,000,000"},
                 {2147483647, "2,147,483,647"}};
    // For example, 1234567 splits from the right into 1 / 234 / 567, which gives "1,234,567".
    // Zeros inside a group are kept, so 1005 gives "1,005".
    for (const auto& c : cases)
        EXPECT_EQ(VornhelmHUD::formatScore(c.score), c.text) << c.score;
}

TEST_F(VornhelmHUDTest, AfterInitTheTextShowsTheScoreAtOnce)
{
    // The largest score cannot round up to the next ten: it shows as it is.
    for (int score : {0, 1000, 1234560, 2147483647}) {
        // A fresh HUD is built each pass so that every score goes through init once.
        hud = new VornhelmHUD(hudClass.get());
        initAt(score);
        EXPECT_EQ(scoreText(), VornhelmHUD::formatScore(score)) << score;
        EXPECT_EQ(hud->getShownScore(), score);
    }
}

TEST_F(VornhelmHUDTest, AScoreCountsUpToTheNextTenAndStopsThere)
{
    initAt(0);
    // The target 1231 rounds up to the next ten, 1240. With a gap of 1231 the count runs at the
    // plain 100 per second.
    manager.score = 1231;
    std::vector<int> shownScores;
    for (int second = 0; second < 20; ++second) {
        hud->update(1.0f);
        shownScores.push_back(hud->getShownScore());
    }
    EXPECT_EQ(shownScores.front(), 100) << "pointcountspeed points per second";
    // After 12 one-second steps the count reaches 1200. The thirteenth step would pass 1240, so it
    // stops at 1240 and stays there.
    EXPECT_EQ(shownScores[11], 1200);
    EXPECT_EQ(shownScores[12], 1240);
    EXPECT_EQ(shownScores.back(), 1240);
    EXPECT_EQ(scoreText(), "1,240");
}

TEST_F(VornhelmHUDTest, AGapOf4000RunsAtThreeTimesTheSpeedUntilItShrinks)
{
    initAt(0);
    manager.score = 4000;
    // At the start the gap is 4000, so the speed is tripled: 0.5 s × 300 = 150.
    hud->update(0.5f);
    EXPECT_EQ(hud->getShownScore(), 150) << "3 x 100 points per second";
    // Now the gap is 4000 − 150 = 3850, so the speed is only doubled: 0.5 s × 200 = 100, which
    // brings the score to 250.
    hud->update(0.5f);
    EXPECT_EQ(hud->getShownScore(), 250) << "a gap of 3850 runs at 2 x";
}

TEST_F(VornhelmHUDTest, ADroppedScoreShowsAtOnce)
{
    initAt(5000);
    manager.score = 3000;
    // A tiny step is enough, because a drop is shown whole on the next update.
    hud->update(0.001f);
    EXPECT_EQ(scoreText(), "3,000");
}

// --- the score multiplier -------------------------------------------------------------------------

TEST_F(VornhelmHUDTest, RisingFiresOnceAtTheAttachAndFallingOnce)
{
    initAt(0);
    // The frenzy meter closes a tooltip when it starts. Clearing the list first leaves only the
    // one that falling from the multiplier closes.
    manager.closedTooltips.clear();  // the frenzy meter's, at its start
    hud->setScoreMultiplier(2.0f, false);
    // Going from 2 to 3 is still a raised multiplier, so no second "multup" is fired.
    hud->setScoreMultiplier(3.0f, false);
    EXPECT_EQ(eventNames(), std::vector<std::string>{"multup"});
    // The "scoreevents" group sits at (200, 20) inside "bar" at (100, 10). Its screen position is
    // therefore (300, 30).
    EXPECT_EQ(manager.events[0].position.x, 300.0f) << "the attach item, in screen coordinates";
    EXPECT_EQ(manager.events[0].position.y, 30.0f);
    hud->setScoreMultiplier(1.0f, false);
    // Setting 1 again is not a change, so "multdown" fires only once.
    hud->setScoreMultiplier(1.0f, false);
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"multup", "multdown"}));
    EXPECT_EQ(manager.closedTooltips, std::vector<std::string>{"scoremult"});
}

TEST_F(VornhelmHUDTest, SwitchingMultipliersOnAndOffFiresTheirOwnEvents)
{
    initAt(0);
    // With the second argument true, rising and falling fire the reenable and unenable events
    // instead of "multup" and "multdown".
    hud->setScoreMultiplier(2.0f, true);
    hud->setScoreMultiplier(1.0f, true);
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"multback", "multoff"}));
}

TEST_F(VornhelmHUDTest, AwayFromTheBoardRisingFiresTheReenableEvents)
{
    initAt(0);
    // The "sky" region is away from the "land" board. Rising there fires "multback" even though
    // the flag is false.
    scene->jumpToRegion("sky");
    hud->setScoreMultiplier(2.0f, false);
    EXPECT_EQ(eventNames(), std::vector<std::string>{"multback"});
}

TEST_F(VornhelmHUDTest, TheCrownShowsOnlyOnItsMessage)
{
    initAt(0);
    // Both the crown and the grill start fully transparent after init.
    EXPECT_EQ(item("scorecrown")->getAlpha(), 0.0f);
    EXPECT_EQ(item("scoregrill")->getAlpha(), 0.0f);
    hud->setScoreMultiplier(2.0f, false);
    EXPECT_EQ(item("scorecrown")->getAlpha(), 0.0f) << "not before show2xcrown";
    // Only the "show2xcrown" message makes the crown and the grill visible and opens the
    // "scoremult" tooltip.
    dispatchNamedMessage("show2xcrown", app.messages);
    EXPECT_EQ(item("scorecrown")->getAlpha(), 1.0f);
    EXPECT_EQ(item("scoregrill")->getAlpha(), 1.0f);
    ASSERT_EQ(manager.tooltips.size(), 1u);
    EXPECT_EQ(manager.tooltips[0].trigger, "scoremult");

    // Falling back to 1 hides both again at once.
    hud->setScoreMultiplier(1.0f, false);
    EXPECT_EQ(item("scorecrown")->getAlpha(), 0.0f);
    EXPECT_EQ(item("scoregrill")->getAlpha(), 0.0f);
}

TEST_F(VornhelmHUDTest, ACrownWhoseMultiplierFellBeforeItsMessageStaysHidden)
{
    initAt(0);
    hud->setScoreMultiplier(2.0f, false);
    hud->setScoreMultiplier(1.0f, false);
    // By the time the message arrives the multiplier is already back to 1. The message therefore
    // shows nothing and opens no tooltip.
    dispatchNamedMessage("show2xcrown", app.messages);
    EXPECT_EQ(item("scorecrown")->getAlpha(), 0.0f);
    EXPECT_TRUE(manager.tooltips.empty());
}

// --- the commenting character's events --------------------------------------------------------

TEST_F(VornhelmHUDTest, MidasEventsAreDroppedWhileUnlockProcessorsWork)
{
    initAt(0);
    std::vector<std::string> queued;
    // This listener records every event the HUD passes to midasEventQueued, in the order they
    // arrive.
    struct Listener : sigslot::HasSlots {
        std::vector<std::string>* out;
        void onEvent(const std::string& event) { out->push_back(event); }
    } listener;
    listener.out = &queued;
    hud->midasEventQueued.connect(&listener, &Listener::onEvent);

    // With no level in the chapter there is nothing to wait for, so the event goes through.
    hud->playMidasEvent("nochapterlevel");
    RefPtr<GameLevelClass> levelClass = new GameLevelClass;
    RefPtr<GameLevel> level = new GameLevel(levelClass.get());
    chapter.setup.level = level.get();
    RefPtr<testsupport::StubUnlockProcessor> processor = new testsupport::StubUnlockProcessor;
    level->unlockProcessors.add(processor.get());
    hud->playMidasEvent("idle");
    // When the level's only unlock processor stops being idle, playMidasEvent drops "busy".
    // queueEvent does not check the processors, so "direct" still goes through.
    processor->idle = false;
    hud->playMidasEvent("busy");
    hud->queueEvent("direct");
    EXPECT_EQ(queued, (std::vector<std::string>{"nochapterlevel", "idle", "direct"}));
    // The chapter's pointer is cleared before the local level is released, so the chapter is not
    // left pointing at it.
    chapter.setup.level = nullptr;
}

TEST_F(VornhelmHUDTest, TheCharacterStandsInHisLayerAtHisAttachGroup)
{
    initAt(0);
    MidasDude* midas = hud->getMidas();
    ASSERT_TRUE(midas);
    ASSERT_TRUE(scene->findLayer("midas"));
    EXPECT_EQ(midas->getSceneItem()->getParent(), scene->findLayer("midas"));
    // The "midasanimattach" group is at (560, 400) inside "bar" at (100, 10). The character
    // therefore stands at (660, 410) in scene coordinates.
    EXPECT_EQ(midas->getSceneItem()->getPosition().x, 660.0f);
    EXPECT_EQ(midas->getSceneItem()->getPosition().y, 410.0f);
}

TEST_F(VornhelmHUDTest, ALevelSwitchesItsIdleStateOnInTheCharacterAfterAReset)
{
    // "bonusidle" is the idle state that a bonus level switches on, as the check after beginLevel
    // shows.
    setup.midasClass->midasStatePriority = {"normalidle", "bonusidle"};
    initAt(0);
    MidasDude* midas = hud->getMidas();
    // Beginning a level resets his states. The "gamefailed" state set here is gone afterwards, and
    // only "bonusidle" remains.
    midas->setStateActive("gamefailed", true);
    RefPtr<testsupport::ScriptedLevel> level =
        new testsupport::ScriptedLevel(testsupport::ScriptedLevel::Kind::Bonus, "b1t");
    hud->beginLevel(level.get());
    EXPECT_EQ(midas->getActiveStates(), std::set<std::string>{"bonusidle"});
    hud->endLevel(level.get());
    // Ending the level leaves no state active.
    EXPECT_TRUE(midas->getActiveStates().empty());

    hud->setMidasStateActive("clickfrenzy", true);
    EXPECT_TRUE(midas->isStateActive("clickfrenzy"));
    hud->setQuotesEnabled(false);
    EXPECT_FALSE(midas->areQuotesEnabled());
    hud->setQuotesEnabled(true);
    EXPECT_TRUE(midas->areQuotesEnabled());
}

// Counts the "chesttapped" messages: each one taps the level's chest.
struct ChestTaps : sigslot::HasSlots {
    explicit ChestTaps(testsupport::FakeVornhelmApp& app)
    {
        // The connection goes to the app's message map, so every "chesttapped" message, from any
        // sender, adds to the count.
        getMessageSignal("chesttapped", app.getMessageMap()).connect(this, &ChestTaps::onTap);
    }
    void onTap() { ++count; }
    int count = 0;
};

TEST_F(VornhelmHUDTest, TheChestIsTappedAtOnceWhenTheCharacterDoesNotTakeTheHint)
{
    ChestTaps taps(app);

    initAt(0);
    hud->queueEvent("tapchest");
    // With no "tapchest" event in the character's class, the HUD sends "chesttapped" itself and
    // queues nothing.
    EXPECT_EQ(taps.count, 1) << "he has no \"tapchest\": the chest is tapped at once";
    EXPECT_EQ(hud->getMidas()->getQueuedEventCount(), 0u);

    setup.midasClass->events["tapchest"] = new MidasDudeEventClass;
    // Marking the event as ignored has the same effect as having no event: the tap happens at once
    // and nothing waits in his queue.
    setup.midasClass->events["tapchest"]->ignore = true;
    hud->queueEvent("tapchest");
    EXPECT_EQ(taps.count, 2) << "an ignored hint taps at once";
    EXPECT_EQ(hud->getMidas()->getQueuedEventCount(), 0u);
}

TEST_F(VornhelmHUDTest, WithTheCharacterTheChestIsTappedOnlyByHisTapVisualsEvent)
{
    // His tap: an eight-frame clip at 10 frames a second that sends
    // "chesttapped" on its frame 4.
    RefPtr<AnimationData> clip = new AnimationData;
    std::vector<RefPtr<testsupport::TestSurface>> frames;
    for (int i = 0; i < 8; ++i) {
        frames.push_back(new testsupport::TestSurface(8, 8));
        clip->addFrame(frames.back().get());
    }
    // At 10 frames a second, frame 4 starts 0.4 s into the clip, which is eight steps of 0.05 s.
    clip->addSequence("tap", 0, 8, 10.0f);
    setup.theme->addAnimationData("keepertap", clip.get());
    RefPtr<MidasDudeVisualClass> tap = new MidasDudeVisualClass;
    tap->kind = MidasDudeVisualClass::ANIMATION;
    tap->resource = "keepertap";
    tap->animSequence = "tap";
    tap->layoutElement = "midasanim";
    tap->animEvent = "chesttapped";
    // The visual sends "chesttapped" only when its clip reaches this frame. With this visual the
    // HUD does not tap the chest itself.
    tap->animEventFrame = 4;
    RefPtr<MidasDudeEventClass> event = new MidasDudeEventClass;
    event->visuals.add(tap, 1.0f);
    setup.midasClass->events["tapchest"] = event;

    ChestTaps taps(app);

    initAt(0);
    hud->queueEvent("tapchest");
    EXPECT_EQ(taps.count, 0) << "not at once: he taps it";
    // The event waits in his queue until its visual plays.
    EXPECT_EQ(hud->getMidas()->getQueuedEventCount(), 1u);

    // Frames of the HUD and the scene (which plays the clip), through the
    // whole tap and well past it.
    const auto frame = [&] {
        hud->update(0.05f);
        engine::UpdateContext context;
        context.timeStep = 0.05f;
        // The clip advances only through the scene's update, so each step drives both the HUD and
        // the scene by the same 0.05 s.
        scene->update(&context);
    };
    // One step is 0.05 s, well before frame 4.
    frame();
    EXPECT_EQ(taps.count, 0) << "the clip has not reached its frame 4";
    // The 61 steps come to 3.05 s, long enough for the 0.8 s clip and what follows. The count
    // stays at one, so the event fires only once.
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(taps.count, 1) << "one tap, from his visual";
}

// --- input and actions -------------------------------------------------------------------------------

TEST_F(VornhelmHUDTest, TheMenuButtonTakesClicksUnderAModalScreen)
{
    initAt(0);
    RefPtr<engine::Component> menu = item("menuBtn");
    RefPtr<engine::Component> other = item("showbuildingstring");
    EXPECT_TRUE(scene->isInputAllowed(menu.get()));
    EXPECT_TRUE(scene->isInputAllowed(other.get()));

    RefPtr<GenericScreen> dialog = new GenericScreen;
    // A modal dialog blocks input to ordinary items. The HUD keeps its menu button open to clicks.
    dialog->setModal(true, true, false, false);
    EXPECT_TRUE(scene->isInputAllowed(menu.get()));
    EXPECT_FALSE(scene->isInputAllowed(other.get()));

    // Releasing the HUD takes back the menu button's exception.
    hud = nullptr;
    EXPECT_FALSE(scene->isInputAllowed(menu.get())) << "the HUD gave the always-on input back";
    // The dialog stops being modal so it leaves no hold on the scene's input.
    dialog->setModal(false, false, false, false);
}

TEST_F(VornhelmHUDTest, InitHidesTheReturnTextAndMovesTheStarsUnderTheHud)
{
    initAt(0);
    EXPECT_FALSE(shown("returnstring"));
    EXPECT_TRUE(shown("showbuildingstring"));
    // The goal text group stays hidden until a level with a coin goal begins.
    EXPECT_FALSE(shown("goaltextgroup"));
    engine::Component* stars = item("starstuff");
    EXPECT_EQ(stars->getParent(), hud->getUnderHudContainer());
    EXPECT_EQ(hud->getUnderHudContainer()->getParent(), scene->findLayer("underhud"));
    // Moving the stars under the HUD's container keeps their layout offset of (40, 50).
    EXPECT_EQ(stars->getPosition().x, 40.0f);
    EXPECT_EQ(stars->getPosition().y, 50.0f);
    ASSERT_TRUE(hud->getCoinScale());
    EXPECT_EQ(hud->getCoinScale()->getSceneItem()->getParent(), hud->getLayout()->findGroup("scaleattach"));
}

TEST_F(VornhelmHUDTest, TheLayoutsActionsReachTheGame)
{
    initAt(0);
    RefPtr<testsupport::ScriptedLevel> level =
        new testsupport::ScriptedLevel(testsupport::ScriptedLevel::Kind::Normal, "l1t");
    // No chapter, or a chapter without a level: the board is left alone.
    manager.chapter = nullptr;
    hud->getLayout()->fireAction("toggleshowbuilding");
    hud->getLayout()->fireAction("skiplevel");
    manager.chapter = &chapter;
    hud->getLayout()->fireAction("toggleshowbuilding");
    // None of the three actions reached the chapter.
    EXPECT_TRUE(chapter.calls.empty());

    chapter.setup.level = level.get();
    const struct {
        float fade;
        float target;
    } fades[] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 1.0f}};
    for (const auto& c : fades) {
        level->boardFade = c.fade;
        hud->getLayout()->fireAction("toggleshowbuilding");
        EXPECT_EQ(level->boardFade, c.target) << c.fade;
    }
    hud->getLayout()->fireAction("skiplevel");
    hud->getLayout()->fireAction("ingamemenu");
    // "IngameMenu" does not match "ingamemenu", so only the lower-case action asks for a pause.
    hud->getLayout()->fireAction("IngameMenu");
    EXPECT_EQ(chapter.calls, std::vector<std::string>{"skip"});
    EXPECT_EQ(manager.pauseRequests, 1) << "actions compare exactly";
    chapter.setup.level = nullptr;
}

// --- levels, goal and continues ---------------------------------------------------------------------

TEST_F(VornhelmHUDTest, ALevelShowsItsCoinGoalWhileItRuns)
{
    initAt(0);
    RefPtr<GameLevelClass> levelClass = new GameLevelClass;
    // The goal and its text both come from the class's coinsToComplete.
    levelClass->coinsToComplete = 25;
    RefPtr<GameLevel> level = new GameLevel(levelClass.get());
    hud->beginLevel(level.get());
    EXPECT_EQ(hud->getCoinGoal(), 25);
    EXPECT_EQ(text("goalText")->getString(), "25");
    EXPECT_TRUE(shown("goaltextgroup"));
    // A plain GameLevel picks "normalidle" as its state name.
    EXPECT_EQ(hud->getLevelStateName(), "normalidle");
    hud->endLevel(level.get());
    EXPECT_FALSE(shown("goaltextgroup"));
}

TEST_F(VornhelmHUDTest, ABonusLevelHidesTheGoal)
{
    initAt(0);
    RefPtr<testsupport::ScriptedLevel> level =
        new testsupport::ScriptedLevel(testsupport::ScriptedLevel::Kind::Bonus, "b1t");
    hud->beginLevel(level.get());
    EXPECT_FALSE(shown("goaltextgroup"));
    // The scripted level records the HUD's calls: one attach at the start and one detach at the
    // end.
    EXPECT_EQ(level->calls, std::vector<std::string>{"attachHud"});
    hud->endLevel(level.get());
    EXPECT_EQ(level->calls, (std::vector<std::string>{"attachHud", "detachHud"}));
}

TEST_F(VornhelmHUDTest, ContinuesShowTheirCountAndFireTheirSplat)
{
    initAt(0);
    hud->showContinues(3);
    EXPECT_EQ(text("continues")->getString(), "3");
    ASSERT_EQ(eventNames(), std::vector<std::string>{"continuesplat"});
    // This is the screen position of "midassplatattach": (150, 60) plus bar's (100, 10).
    EXPECT_EQ(manager.events[0].position.x, 250.0f);
    EXPECT_EQ(manager.events[0].position.y, 70.0f);
}

// --- the coin scale ------------------------------------------------------------------------------------

TEST_F(VornhelmHUDTest, ThrownCoinsReachTheScaleAndTheTopCoinComesBackOff)
{
    initAt(0);
    hud->setCoinGoal(10);
    EXPECT_EQ(hud->getCoinGoal(), 10);
    // With no coins lying on the scale there is nothing to flip, so the result is null.
    EXPECT_EQ(hud->flipTopScaleCoin({0.0f, 0.0f}, 300.0f), nullptr) << "an empty scale";

    hud->throwCoin("goldCoinFlip", 3, {400.0f, 300.0f}, 1.0f, std::string());
    // The coin counts as expected from the first update, before it lands.
    hud->update(0.0f);
    EXPECT_TRUE(hud->isCoinScaleBusy());
    EXPECT_EQ(hud->getExpectedCoins(), 1);
    EXPECT_EQ(hud->getLyingCoins(), 0);
    // The 40 steps of 0.05 s make 2 s, enough for the thrown coin to land and the scale to settle.
    for (int frame = 0; frame < 40; ++frame)
        hud->update(0.05f);
    EXPECT_FALSE(hud->isCoinScaleBusy());
    EXPECT_EQ(hud->getLyingCoins(), 1);

    RefPtr<CoinFlip> flip = hud->flipTopScaleCoin({0.0f, 0.0f}, 300.0f);
    ASSERT_TRUE(flip);
    // The flipped coin keeps the value it was thrown with, 3.
    EXPECT_EQ(flip->getValue(), 3);
    // The coin leaves the scale's lying count on the next update.
    hud->update(0.0f);
    EXPECT_EQ(hud->getLyingCoins(), 0);
    EXPECT_EQ(hud->flipTopScaleCoin({0.0f, 0.0f}, 300.0f), nullptr);
}

TEST_F(VornhelmHUDTest, ARebuiltScaleStartsEmpty)
{
    initAt(0);
    hud->throwCoin("copperCoinFlip", 1, {400.0f, 300.0f}, 1.0f, std::string());
    for (int frame = 0; frame < 40; ++frame)
        hud->update(0.05f);
    ASSERT_EQ(hud->getLyingCoins(), 1);
    // Rebuilding drops both the coins lying on the scale and the coins still expected.
    hud->rebuildCoinScale();
    EXPECT_EQ(hud->getLyingCoins(), 0);
    EXPECT_EQ(hud->getExpectedCoins(), 0);
}

// --- the click-frenzy meter -------------------------------------------------------------------------------

TEST_F(VornhelmHUDTest, TheMeterHangsInItsAttachGroupWhichTheHudNeeds)
{
    initAt(0);
    ASSERT_TRUE(hud->getClickFrenzyMeter());
    EXPECT_EQ(hud->getClickFrenzyMeter()->getSceneItem()->getParent(),
              hud->getLayout()->findGroup("clickfrenzymeterattach"));

    std::string layout = kFullHudLayout;
    const std::string attach = "<group name=\"clickfrenzymeterattach\" x=\"700\" y=\"300\"/>";
    // This removes only the meter's attach group from a copy of the full layout. Every other item
    // is unchanged.
    layout.erase(layout.find(attach), attach.size());
    setup.dir.write("data/hudnometer.xml", layout);
    hudClass->layoutFile = "hudnometer.xml";
    hud = new VornhelmHUD(hudClass.get());
    // Without the group, init reports an error, and errorOf captures its text.
    const std::string error = testsupport::errorOf([&] { hud->init(); });
    EXPECT_NE(error.find("NO CLICK FRENZY ATTACH!"), std::string::npos) << error;
}

// Stars reach the meter through the HUD; the meter stands still while play
// is paused or its running flag is off (the quit-confirm overlay).
TEST_F(VornhelmHUDTest, TheMeterStandsStillWhilePausedOrStopped)
{
    initAt(0);
    // One star fills one slot at once. The slot then stays busy until the meter has run its
    // animation.
    hud->addStar(1.0f, 0.0f, {400.0f, 300.0f});
    EXPECT_EQ(hud->getFilledStars(), 1);
    auto runSeconds = [&](float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            hud->update(0.05f);
    };
    manager.playPaused = true;
    // Five paused seconds leave the star's slot busy.
    runSeconds(5.0f);
    hud->frenzyMeterRunning = false;
    manager.playPaused = false;
    // With play resumed but the running flag off, five more seconds still leave the slot busy and
    // fire no "starscore".
    runSeconds(5.0f);
    EXPECT_TRUE(hud->getClickFrenzyMeter()->isAnySlotBusy());
    EXPECT_TRUE(eventNames().empty());

    hud->frenzyMeterRunning = true;
    // Once the flag is back on, the slot finishes and fires "starscore", and the star stays
    // filled.
    runSeconds(5.0f);
    EXPECT_FALSE(hud->getClickFrenzyMeter()->isAnySlotBusy());
    EXPECT_EQ(eventNames(), std::vector<std::string>{"starscore"});
    EXPECT_EQ(hud->getFilledStars(), 1);
}

// A whole frenzy through the calls the level makes: in play, stars, an idle
// board, the button, the first frenzy click, then the drain to the end.
TEST_F(VornhelmHUDTest, AFrenzyRunsThroughTheLevelsCalls)
{
    // Two stars meet the activation minimum, so the meter can become Ready.
    meterClass->minStarsToActivate = 2;
    RefPtr<GameLevelClass> levelClass = new GameLevelClass;
    RefPtr<GameLevel> level = new GameLevel(levelClass.get());
    // The manager's level is set before init, and the frenzy runs within it.
    manager.level = level.get();
    initAt(0);
    struct Signals : sigslot::HasSlots {
        std::vector<std::string> seen;
        void started() { seen.push_back("started"); }
        void ended() { seen.push_back("ended"); }
    } signals;
    ASSERT_TRUE(hud->getFrenzyStartedSignal() && hud->getFrenzyEndedSignal());
    hud->getFrenzyStartedSignal()->connect(&signals, &Signals::started);
    hud->getFrenzyEndedSignal()->connect(&signals, &Signals::ended);

    hud->setFrenzyLevelInPlay(true);
    hud->addStar(1.0f, 0.0f, {400.0f, 300.0f});
    hud->addStar(1.0f, 0.0f, {400.0f, 300.0f});
    // Five seconds let both star slots settle.
    for (int frame = 0; frame < 100; ++frame)
        hud->update(0.05f);
    EXPECT_EQ(hud->getFilledStars(), 2);
    // With an idle board, level in play and enough stars, the meter turns Ready on the next
    // update.
    hud->setBoardIdle(true);
    hud->update(0.0f);
    ClickFrenzyMeter* meter = hud->getClickFrenzyMeter();
    EXPECT_STREQ(meter->getCurrentState()->name(), "Ready");
    // This acts as the button press by sending the meter screen's "clickfrenzy" action. The frenzy
    // starts on the next update.
    meter->getScreen()->actionSignal.emit("clickfrenzy");
    hud->update(0.0f);
    EXPECT_EQ(signals.seen, std::vector<std::string>{"started"});
    // The first frenzy click moves the meter to Active.
    hud->onFrenzyClick();
    hud->update(0.0f);
    EXPECT_STREQ(meter->getCurrentState()->name(), "Active");
    // Four seconds drain the stars to zero and end the frenzy.
    for (int frame = 0; frame < 40; ++frame)
        hud->update(0.1f);
    EXPECT_EQ(hud->getFilledStars(), 0);
    EXPECT_EQ(signals.seen, (std::vector<std::string>{"started", "ended"}));
    // Both connections are removed before the local signals object goes out of scope.
    hud->getFrenzyStartedSignal()->disconnect(&signals);
    hud->getFrenzyEndedSignal()->disconnect(&signals);
    // The manager's pointer is cleared before the local level is released.
    manager.level = nullptr;
}

} // namespace
