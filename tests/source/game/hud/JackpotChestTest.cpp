// The HUD's jackpot chest over a small layout: taps spend jackpots, a freeze
// takes taps to chip away, running out loses the chest (it falls away and the
// level's time cells turn bonus), the level's jackpot counting opens it, and
// a layout without the chest's pictures stops the HUD's init.
#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "resources/Splat.h"
#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"
#include "source/data/CellClass.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/GameLevelClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmSceneLayerClass.h"
#include "source/game/VornhelmScoringEvent.h"
#include "source/game/gamelevel/GameLevel.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/hud/JackpotChest.h"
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
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::StandInGameMgr;

// The chest's items: its picture opens in four frames; the lock sits 10 to
// the right of the group, which sits in a bar at (600, 400).
const std::string kChestHudLayout = std::string(R"xml(<screen name="hud" screenSize="800, 600">
  <group name="scaleattach" x="0" y="0"/>
  <group name="clickfrenzymeterattach" x="700" y="300"/>
)xml") + testsupport::jackpotChestItems() + "</screen>";

// Writes the chest layout and gives the theme a four-frame "open" animation named "chest". It
// builds a scene with underhud, hud and coins layers and sets it on the app. It registers the
// scale, time-cell and bonus-cell classes, and creates the HUD with no game timer, recording its
// midas events in listener. The HUD is not initialised here, so a test can change the manager or
// the layout first.
class JackpotChestTest : public testsupport::HeadlessEngineTest {
protected:
    JackpotChestTest()
    {
        setup.dir.write("data/hud.xml", kChestHudLayout);
        RefPtr<AnimationData> chest = new AnimationData;
        // The open sequence is made of four 10x10 frames. Its end is what the tests wait for
        // before calling the chest open.
        for (int i = 0; i < 4; ++i) {
            RefPtr<testsupport::TestSurface> frame = new testsupport::TestSurface(10, 10);
            chest->addFrameToSequence(frame.get(), "open", 10.0f);
        }
        setup.theme->addAnimationData("chest", chest.get());

        // The scene's layers, including hud and coins, are set up before the scene is created from
        // the class.
        for (const char* layer : {"underhud", "hud", "coins"})
            sceneClass->addLayer(layer, new VornhelmSceneLayerClass, false);
        scene = VornhelmScene::create(sceneClass);
        app.scene = scene.get();

        hudClass->layoutFile = "hud.xml";
        hudClass->jackpotSplat = "jackpotsplat";
        // An empty timer class name, so this HUD builds no game timer.
        hudClass->gameTimerClass.clear();
        set->addItem(dataItemKey<CoinScaleClass>("std"), setup.scaleClass.get());
        // Both cells are found by key. Losing the chest changes which class the "timecell" key
        // resolves to.
        set->addItem(dataItemKey<CellClass>("timecell"), timeCell.get());
        set->addItem(dataItemKey<CellClass>("bonuscell"), bonusCell.get());
        setup.addFrenzyMeter(*set, slots);
        setup.addMidas(*set, slots);
        data->push(set, "hud data");
        slots.fill<CoinScaleClass>([](CoinScaleClass* c, void*) -> AbstractClassInstance* { return new CoinScale(c); });

        manager.chapter = &chapter;
        hud = new VornhelmHUD(hudClass.get());
        manager.hud = hud.get();
        // Every event the HUD queues for midas is appended to listener.events, where the losechest
        // and tapchest counts are read.
        hud->midasEventQueued.connect(&listener, &Listener::onEvent);
    }
    // Clears the chapter's level, then the manager's and the fixture's HUD pointers, then the
    // app's scene. This way nothing outside still points at them while the fixture's members are
    // destroyed.
    ~JackpotChestTest() override
    {
        chapter.setup.level = nullptr;
        manager.hud = nullptr;
        hud = nullptr;
        app.scene = nullptr;
    }

    // The HUD built, with a coin goal of 10 and a level's chest that took
    // part and faded in, showing that many jackpots.
    void startLevel(int jackpots)
    {
        hud->init();
        hud->setCoinGoal(10);
        hud->setJackpotChestEnabled(true);
        hud->showJackpotCount(jackpots, false);
        // settle gives the one-second fade-in time to finish, so taps are accepted afterwards.
        settle();
    }
    // Enough frames for any fade or fall.
    void settle()
    {
        // 60 frames of 0.05 s make 3 s of play.
        for (int frame = 0; frame < 60; ++frame) {
            // The picture is advanced before the HUD's update, so the update sees the frame the
            // animation has reached.
            playAnimation(0.05f);
            hud->update(0.05f);
        }
    }
    // The scene's part: the chest's picture runs its frames.
    void playAnimation(float seconds)
    {
        // Only a playing animation is advanced; a stopped or missing one is left alone.
        if (AnimatedImage* animation = chest()->getAnimation())
            if (animation->isPlaying())
                animation->advance(seconds);
    }
    JackpotChest* chest() { return hud->getJackpotChest(); }
    std::string jackpotsText() { return hud->getLayout()->findTextItem("jackpots")->getString(); }
    // Counts exact matches of a name in a record such as the played sounds or spawned effects.
    int count(const std::vector<std::string>& names, const std::string& name)
    {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // Keeps only the effects with the given name, with their positions, in spawn order.
    std::vector<testsupport::FakeVornhelmApp::EffectAt> effectsNamed(const std::string& name)
    {
        std::vector<testsupport::FakeVornhelmApp::EffectAt> named;
        for (const auto& effect : app.effectsAt)
            if (effect.name == name)
                named.push_back(effect);
        return named;
    }
    // Counts manager events whose names equal the given name exactly.
    int firedCount(const std::string& name)
    {
        int fired = 0;
        for (const StandInGameMgr::Event& event : manager.events)
            fired += event.names == name ? 1 : 0;
        return fired;
    }

    struct Listener : sigslot::HasSlots {
        std::vector<std::string> events;
        void onEvent(const std::string& event) { events.push_back(event); }
    } listener;
    // The app and manager references refer into setup, so setup must be declared before them.
    testsupport::CoinScaleSetUp setup{engine()};
    testsupport::FakeVornhelmApp& app = setup.app;
    StandInGameMgr& manager = setup.manager;
    RefPtr<VornhelmSceneClass> sceneClass = new VornhelmSceneClass;
    RefPtr<VornhelmScene> scene;
    testsupport::ScopedDataSetStack data;
    RefPtr<DataSet> set = new DataSet("hud data", false);
    RefPtr<CellClass> timeCell = new CellClass;
    RefPtr<CellClass> bonusCell = new CellClass;
    testsupport::ScopedFactorySlots slots;
    RefPtr<VornhelmHUDClass> hudClass = new VornhelmHUDClass;
    testsupport::StandInChapter chapter;
    RefPtr<VornhelmHUD> hud;
};

// --- making it ------------------------------------------------------------------------------------

TEST_F(JackpotChestTest, InitStartsIdleAndInvisibleAtItsHome)
{
    // Right after init the chest is idle but not enabled, fully transparent and free of frost.
    hud->init();
    ASSERT_NE(chest(), nullptr);
    EXPECT_TRUE(chest()->isIdle());
    EXPECT_FALSE(chest()->isEnabled());
    EXPECT_EQ(chest()->getGroup()->getAlpha(), 0.0f);
    EXPECT_EQ(chest()->getFreezeOverlay()->getAlpha(), 0.0f);
    // Its home is the group's position, (100, 50).
    EXPECT_EQ(chest()->getHomePosition(), engine::Vector2<float>(100.0f, 50.0f));
}

TEST_F(JackpotChestTest, ATimedGameHasNoChestAndRefusesEveryChestCall)
{
    // A timed game makes no chest at init. The chest calls that follow must then be harmless, and
    // those returning a result return false.
    manager.timed = true;
    hud->init();
    EXPECT_EQ(chest(), nullptr);
    hud->setJackpotChestEnabled(true);
    EXPECT_FALSE(hud->setJackpots(3, true));
    EXPECT_FALSE(hud->canTapChest());
    hud->setFrozen(true, false, false);
    hud->dropChestLockPop();
}

// Only the chest object hid the layout's chest pictures: a timed game, which
// makes none, showed a closed chest in the margin for its whole length.
TEST_F(JackpotChestTest, ATimedGameShowsNoChestPictures)
{
    manager.timed = true;
    hud->init();
    // A second of updates still leaves the layout's jackpotgroup at alpha 0.
    hud->update(1.0f);
    EXPECT_EQ(hud->getLayout()->findComponent("jackpotgroup")->getAlpha(), 0.0f);
}

// The freeze, the lock pop and the states used the chest's pictures without
// asking: a layout with the chest but without one of them now stops init.
TEST_F(JackpotChestTest, AChestWithoutItsPicturesStopsTheHudsInit)
{
    // Each case edits a fresh copy of the layout. It renames the lock or the frost, deletes the
    // chest's animation, or puts a plain rect under its name. Each must make init fail with an
    // error naming the item.
    const struct {
        const char* from;
        const char* to;
        const char* missing;
    } cases[] = {
        {"name=\"chestlock\"", "name=\"padlock\"", "chestlock"},
        {"name=\"chestfreeze\"", "name=\"frost\"", "chestfreeze"},
        {"<animation name=\"chestanim\" file=\"chest\" animmode=\"once\" animdir=\"stop\"/>", "", "chestanim"},
        {"<animation name=\"chestanim\" file=\"chest\" animmode=\"once\" animdir=\"stop\"/>",
         "<rect name=\"chestanim\" bounds=\"0, 0, 10, 10\" color=\"1, 1, 1\"/>", "chestanim"},
    };
    for (const auto& c : cases) {
        std::string layout = kChestHudLayout;
        // Each from string must occur in the layout. Otherwise find gives npos and replace throws
        // out_of_range.
        layout.replace(layout.find(c.from), std::string(c.from).size(), c.to);
        setup.dir.write("data/hud.xml", layout);
        // A separate HUD per case keeps the fixture's own HUD uninitialised.
        RefPtr<VornhelmHUD> broken = new VornhelmHUD(hudClass.get());
        const std::string error = testsupport::errorOf([&] { broken->init(); });
        EXPECT_NE(error.find("JACKPOT CHEST NEEDS \"" + std::string(c.missing) + "\""), std::string::npos)
            << c.missing << ": " << error;
    }
}

TEST_F(JackpotChestTest, WithoutAGlowTheChestStillWorks)
{
    std::string layout = kChestHudLayout;
    // Renames name="chestglow", all 16 characters of it, so the glow is missing. The chest still
    // starts idle and takes a tap.
    layout.replace(layout.find("name=\"chestglow\""), 16, "name=\"shine\"");
    setup.dir.write("data/hud.xml", layout);
    startLevel(3);
    EXPECT_TRUE(chest()->isIdle());
    EXPECT_TRUE(hud->setJackpots(2, true));
}

// --- a level with the chest -------------------------------------------------------------------------

TEST_F(JackpotChestTest, ALevelFadesTheChestInOverASecondAndTapsSpendJackpots)
{
    hud->init();
    hud->setCoinGoal(10);
    hud->setJackpotChestEnabled(true);
    // The count is shown and the fade-in starts, but taps are refused until it ends.
    EXPECT_TRUE(hud->showJackpotCount(3, false));
    EXPECT_FALSE(hud->canTapChest()) << "still fading in";
    hud->update(0.5f);
    // The fade-in is linear over one second: after 0.5 s the group's alpha is 0.5.
    EXPECT_FLOAT_EQ(chest()->getGroup()->getAlpha(), 0.5f);
    // The 0.6 s update runs past the end of the fade, and a zero-length update follows before idle
    // is checked.
    hud->update(0.6f);
    hud->update(0.0f);
    EXPECT_TRUE(chest()->isIdle());
    EXPECT_TRUE(hud->canTapChest());
    EXPECT_EQ(jackpotsText(), "3");

    // A tap spending down to 2 is accepted, updates the text, marks the chest tapped and spawns
    // the class's jackpotsplat twice.
    EXPECT_TRUE(hud->setJackpots(2, true));
    EXPECT_EQ(jackpotsText(), "2");
    EXPECT_TRUE(chest()->wasTapped());
    EXPECT_EQ(count(app.spawnedEffects, "jackpotsplat"), 2);
}

TEST_F(JackpotChestTest, ALevelWithoutTheChestNeverShowsIt)
{
    hud->init();
    hud->setCoinGoal(10);
    // With the chest disabled for the level, it stays invisible and refuses counts and taps. It
    // sits in Resetting rather than idle.
    hud->setJackpotChestEnabled(false);
    settle();
    EXPECT_FALSE(hud->setJackpots(3, false));
    EXPECT_FALSE(hud->canTapChest());
    EXPECT_EQ(chest()->getGroup()->getAlpha(), 0.0f);
    EXPECT_FALSE(chest()->isIdle()) << "it waits in Resetting";
}

TEST_F(JackpotChestTest, WithTheCoinGoalReachedTapsAreRefusedAndTheCountStays)
{
    startLevel(3);
    // A coin goal of 0 counts as reached. Taps to 2 and to 0 both fail, the text keeps 3, and the
    // chest stays idle rather than lost.
    hud->setCoinGoal(0);
    EXPECT_FALSE(hud->setJackpots(2, true));
    EXPECT_FALSE(hud->setJackpots(0, true));
    EXPECT_EQ(jackpotsText(), "3");
    EXPECT_TRUE(chest()->isIdle());
}

TEST_F(JackpotChestTest, AChestFrozenTwiceTakesThreeTapsAndTheThirdBreaksIt)
{
    startLevel(5);
    // Freezing twice leaves three breaks. Each tap is refused and spends nothing, and only the
    // third breaks the ice, with one sound.
    hud->setFrozen(true, false, false);
    hud->setFrozen(true, false, false);
    EXPECT_EQ(chest()->getBreaksLeft(), 3);
    for (int tap = 1; tap <= 3; ++tap) {
        EXPECT_FALSE(hud->setJackpots(4, true)) << tap;
        EXPECT_EQ(chest()->isFrozen(), tap < 3) << tap;
        EXPECT_EQ(count(app.playedSounds, "timerfreezebreak"), tap == 3 ? 1 : 0) << tap;
    }
    const std::vector<testsupport::FakeVornhelmApp::EffectAt> debris = effectsNamed("icedebris");
    ASSERT_EQ(debris.size(), 1u);
    // Debris comes at the lock: the bar's (600, 400) plus the home (100, 50) plus the lock's 10 to
    // the right gives (710, 450).
    EXPECT_EQ(debris[0].position, engine::Vector2<float>(710.0f, 450.0f)) << "at the lock";
    EXPECT_EQ(jackpotsText(), "5");
    // Once the ice is gone, the same tap spends a jackpot.
    EXPECT_TRUE(hud->setJackpots(4, true));
    EXPECT_EQ(jackpotsText(), "4");
}

TEST_F(JackpotChestTest, AFrozenChestIsTappableOnlyWithOneBreakLeft)
{
    startLevel(5);
    EXPECT_TRUE(hud->canTapChest());
    // One freeze leaves two breaks, so tapping is refused.
    hud->setFrozen(true, false, false);
    EXPECT_FALSE(hud->canTapChest()) << "two breaks left";
    // A refused tap uses up one break. That leaves the single break at which tapping is allowed
    // again.
    EXPECT_FALSE(hud->setJackpots(4, true));
    EXPECT_TRUE(hud->canTapChest()) << "one break left";
}

TEST_F(JackpotChestTest, TheFreezeCrustFadesInAndVanishesAtOnceWhenThawed)
{
    startLevel(5);
    hud->setFrozen(true, false, false);
    hud->update(0.4f);
    // The crust reaches alpha 0.6 after 0.4 s, a rate of 1.5 per second, so it is full after about
    // 0.67 s.
    EXPECT_FLOAT_EQ(chest()->getFreezeOverlay()->getAlpha(), 0.6f);
    hud->update(0.4f);
    // The second 0.4 s is clamped at 1.
    EXPECT_FLOAT_EQ(chest()->getFreezeOverlay()->getAlpha(), 1.0f);
    // This thaw drops the crust to alpha 0 at once and plays no break sound.
    hud->setFrozen(false, false, true);
    EXPECT_FALSE(chest()->isFrozen());
    EXPECT_EQ(chest()->getFreezeOverlay()->getAlpha(), 0.0f);
    EXPECT_TRUE(app.playedSounds.empty()) << "thawed without the effect";
}

TEST_F(JackpotChestTest, ANewLevelThawsTheChestQuietly)
{
    startLevel(5);
    hud->setFrozen(true, false, false);
    // Enabling the chest for a new level thaws it with no sound and no debris.
    hud->setJackpotChestEnabled(true);
    EXPECT_FALSE(chest()->isFrozen());
    EXPECT_TRUE(app.playedSounds.empty());
    EXPECT_TRUE(effectsNamed("icedebris").empty());
}

// --- losing it ----------------------------------------------------------------------------------------

TEST_F(JackpotChestTest, RunningOutLosesTheChestWhichFallsAwayAndComesHomeInvisible)
{
    startLevel(1);
    // Spending the last jackpot loses the chest. The HUD queues losechest once, and the manager
    // fires lostbonuschest once.
    EXPECT_TRUE(hud->setJackpots(0, true));
    EXPECT_TRUE(chest()->isLost());
    EXPECT_EQ(count(listener.events, "losechest"), 1);
    EXPECT_EQ(firedCount("lostbonuschest"), 1);

    // A second loss while falling is told again but does not start a new jump.
    hud->update(0.2f);
    // The group's y after 0.2 s of falling. The repeated lose must not restart the jump, so y
    // keeps growing.
    const float fallen = chest()->getGroup()->getPosition().y;
    chest()->lose();
    EXPECT_EQ(count(listener.events, "losechest"), 2);
    EXPECT_EQ(firedCount("lostbonuschest"), 1);
    hud->update(0.2f);
    EXPECT_GT(chest()->getGroup()->getPosition().y, fallen) << "still falling the same fall";

    // At most 100 frames, 5 s, until the group's screen y reaches kFallEndY. The bound ends the
    // loop even if the fall never gets there.
    for (int frame = 0; frame < 100 && chest()->getGroup()->getPositionIn(nullptr).y < JackpotChest::kFallEndY; ++frame)
        hud->update(0.05f);
    ASSERT_GE(chest()->getGroup()->getPositionIn(nullptr).y, JackpotChest::kFallEndY);
    // One more update after reaching the end finishes the fall. The chest stays lost, is disabled
    // and refuses counts and taps.
    hud->update(0.05f);
    EXPECT_TRUE(chest()->isLost());
    EXPECT_FALSE(chest()->isEnabled());
    EXPECT_FALSE(hud->setJackpots(3, false)) << "gone for the level";
    EXPECT_FALSE(hud->canTapChest());

    // The next level brings it home, invisible, to fade in again.
    hud->setJackpotChestEnabled(true);
    // It is placed at its home position and made fully transparent.
    EXPECT_EQ(chest()->getGroup()->getPosition(), chest()->getHomePosition());
    EXPECT_EQ(chest()->getGroup()->getAlpha(), 0.0f);
    settle();
    // After settling it has faded in and is idle again.
    EXPECT_TRUE(chest()->isIdle());
}

TEST_F(JackpotChestTest, ALevelWithoutJackpotsLosesTheChestAtAttach)
{
    hud->init();
    // A level using the chest with a jackpot target of 0 loses it as soon as the HUD begins the
    // level.
    RefPtr<GameLevelClass> levelClass = new GameLevelClass;
    levelClass->coinsToComplete = 10;
    levelClass->jackpotTarget = 0;
    levelClass->useJackpotChest = true;
    RefPtr<GameLevel> level = new GameLevel(levelClass.get());
    hud->beginLevel(level.get());
    EXPECT_TRUE(chest()->isLost());
    hud->endLevel(level.get());
}

TEST_F(JackpotChestTest, ALostChestTurnsTimeCellsBonusInItsLevelOnly)
{
    hud->init();
    {
        RefPtr<GameLevelClass> levelClass = new GameLevelClass;
        levelClass->coinsToComplete = 10;
        levelClass->jackpotTarget = 2;
        RefPtr<GameLevel> level = new GameLevel(levelClass.get());
        // The chapter reports this level while the chest is lost. The pointer is cleared before
        // the level leaves the block.
        chapter.setup.level = level.get();
        hud->beginLevel(level.get());
        settle();
        EXPECT_EQ(findDataItemAs<CellClass>("timecell"), timeCell.get());
        EXPECT_TRUE(hud->setJackpots(0, true));
        // Losing the chest makes "timecell" resolve to the bonus cell class and asks the level to
        // pass its time cells.
        EXPECT_EQ(findDataItemAs<CellClass>("timecell"), bonusCell.get());
        EXPECT_TRUE(level->timeCellPassRequested);
        hud->endLevel(level.get());
        chapter.setup.level = nullptr;
    }
    // Ending the level gives "timecell" its own class back.
    EXPECT_EQ(findDataItemAs<CellClass>("timecell"), timeCell.get());
}

// --- tapping through the level -------------------------------------------------------------------------

// Until the commenting character taps the chest on its hint, the hint taps it
// at once: the level spends one jackpot.
TEST_F(JackpotChestTest, TheTapHintTapsTheChestAtOnce)
{
    hud->init();
    RefPtr<GameLevelClass> levelClass = new GameLevelClass;
    levelClass->coinsToComplete = 10;
    levelClass->jackpotTarget = 3;
    RefPtr<GameLevel> level = new GameLevel(levelClass.get());
    // beginLevel shows the level's target of 3 jackpots.
    hud->beginLevel(level.get());
    settle();
    ASSERT_TRUE(hud->canTapJackpotChest());
    // The queued tapchest reaches the listener once and spends one jackpot, leaving 2.
    hud->queueEvent("tapchest");
    EXPECT_EQ(count(listener.events, "tapchest"), 1);
    EXPECT_EQ(jackpotsText(), "2");
    hud->endLevel(level.get());
}

TEST_F(JackpotChestTest, TheTooltipIsOfferedOnceAndOnlyAfterATap)
{
    // The chapter reports a normal scripted level whose boardFade is 1.
    RefPtr<testsupport::ScriptedLevel> level =
        new testsupport::ScriptedLevel(testsupport::ScriptedLevel::Kind::Normal, "tiplevel");
    level->boardFade = 1.0f;
    chapter.setup.level = level.get();
    startLevel(5);
    // Counts the tooltips offered with the chest's trigger among all the tooltips the manager was
    // asked for.
    auto offers = [&] {
        int offered = 0;
        for (const StandInGameMgr::Tooltip& tooltip : manager.tooltips)
            offered += tooltip.trigger == "bonuschesttooltip" ? 1 : 0;
        return offered;
    };
    EXPECT_EQ(offers(), 0) << "no tap yet";
    // The first tap and one update offer the tooltip once, at the chest's screen position: the
    // bar's (600, 400) plus the home (100, 50) gives (700, 450).
    EXPECT_TRUE(hud->setJackpots(4, true));
    hud->update(0.05f);
    EXPECT_EQ(offers(), 1);
    EXPECT_EQ(manager.tooltips.back().position, engine::Vector2<float>(700.0f, 450.0f));
    EXPECT_TRUE(chest()->isTooltipShown());
    // A second tap and three seconds of frames offer it no more.
    hud->setJackpots(3, true);
    settle();
    EXPECT_EQ(offers(), 1);
}

// --- the level's jackpot counting ---------------------------------------------------------------------

// Through the calls the level's jackpot counting makes.
TEST_F(JackpotChestTest, OpeningBreaksTheIcePopsTheLockOnceAndWaitsForTheLid)
{
    startLevel(3);
    // The HUD is used through IVornhelmHud, the interface the level's counting calls.
    IVornhelmHud* seam = hud.get();
    ASSERT_TRUE(seam->hasJackpotChest());
    hud->setFrozen(true, false, false);
    // Popping the lock and then opening a frozen chest breaks the ice, with one sound and one
    // debris burst. The lock pops once and is hidden, and the lid animation starts.
    seam->popChestLock();
    seam->openChest();
    EXPECT_FALSE(chest()->isFrozen());
    EXPECT_EQ(count(app.playedSounds, "timerfreezebreak"), 1);
    EXPECT_EQ(effectsNamed("icedebris").size(), 1u);
    EXPECT_EQ(firedCount("chestlockpop"), 1) << "the lock pops once";
    EXPECT_EQ(chest()->getLock()->getAlpha(), 0.0f);
    EXPECT_TRUE(chest()->getAnimation()->isPlaying());
    // One 0.05 s frame falls short of the four-frame open sequence. Settling plays it out.
    hud->update(0.05f);
    EXPECT_FALSE(seam->isChestOpen()) << "the lid still lifts";
    settle();
    EXPECT_TRUE(seam->isChestOpen());

    // Dropping the lock pop clears it, and settling fades the chest group out to alpha 0.
    seam->dropChestLockPop();
    EXPECT_FALSE(chest()->hasLockPop());
    settle();
    EXPECT_EQ(chest()->getGroup()->getAlpha(), 0.0f);

    // The next level shuts the chest again, lock on; its count pops a new lock.
    hud->setJackpotChestEnabled(true);
    settle();
    EXPECT_TRUE(chest()->isIdle());
    EXPECT_EQ(chest()->getLock()->getAlpha(), 1.0f);
    // The next level's count pops a new lock, so chestlockpop fires a second time.
    seam->popChestLock();
    EXPECT_EQ(firedCount("chestlockpop"), 2);
}

// The lock pop's scoring event is the chest's until the counting is done:
// dropping the pop cuts its show short at once (its splat ends, its kill
// event fires) and lets the event go; it once kept running on its own.
TEST_F(JackpotChestTest, DroppingTheLockPopFinishesItsEventAtOnceAndLetsItGo)
{
    startLevel(3);
    // The manager makes real splats, so the event's sparkle exists and can be seen finished.
    manager.makesSplats = true;
    RefPtr<VornhelmScoringEventClass> popClass = new VornhelmScoringEventClass;
    // One splat named lockspark with the kill event "lockgone". Triggering the event leaves it
    // with one pending item.
    VornhelmScoringEventClass::ItemDesc sparkle({0.0f, 0.0f}, "lockspark", 0.0f);
    sparkle.killEvent = "lockgone";
    popClass->splats = {sparkle};
    RefPtr<VornhelmScoringEvent> pop = new VornhelmScoringEvent(popClass.get());
    pop->trigger({0.0f, 0.0f}, 1, "", 1.0f);
    ASSERT_EQ(pop->getPendingCount(), 1u);
    // The manager hands this event back for the chest's pop. It is cleared right after, so only
    // that pop receives it.
    manager.startedEvent = pop;

    hud->popChestLock();
    manager.startedEvent = nullptr;
    EXPECT_EQ(chest()->getLockPopEvent(), pop.get());
    // The reference count with the chest holding the event. A second pop fires no new
    // chestlockpop.
    const int heldByChest = pop->getRefCount();
    hud->popChestLock();
    EXPECT_EQ(firedCount("chestlockpop"), 1);

    // Dropping releases exactly the chest's reference, clears the pending items, finishes the
    // splat and fires its kill event once.
    hud->dropChestLockPop();
    EXPECT_EQ(chest()->getLockPopEvent(), nullptr);
    EXPECT_EQ(pop->getRefCount(), heldByChest - 1);
    EXPECT_EQ(pop->getPendingCount(), 0u);
    ASSERT_EQ(manager.splats.size(), 1u);
    EXPECT_TRUE(manager.splats[0].splat->isFinished());
    EXPECT_EQ(firedCount("lockgone"), 1);
    // Removes the finished splat from the manager's list.
    manager.removeFinishedSplats();
}

TEST_F(JackpotChestTest, ALostChestOpensForTheCountingToo)
{
    startLevel(1);
    // The loss and its fall settle first.
    EXPECT_TRUE(hud->setJackpots(0, true));
    settle();
    ASSERT_TRUE(chest()->isLost());
    // openChest still works on a lost chest: it goes back home and opens, but stays at alpha 0.
    hud->openChest();
    settle();
    EXPECT_TRUE(hud->isChestOpen());
    EXPECT_EQ(chest()->getGroup()->getPosition(), chest()->getHomePosition()) << "back home";
    EXPECT_EQ(chest()->getGroup()->getAlpha(), 0.0f) << "a lost chest stays unseen";
}

TEST_F(JackpotChestTest, ATimedGamesCountingFindsNoChest)
{
    // With no chest, the counting calls open nothing and fire no lock pop.
    manager.timed = true;
    hud->init();
    EXPECT_FALSE(hud->hasJackpotChest());
    hud->popChestLock();
    hud->openChest();
    EXPECT_FALSE(hud->isChestOpen());
    hud->dropChestLockPop();
    EXPECT_EQ(firedCount("chestlockpop"), 0);
}

} // namespace
