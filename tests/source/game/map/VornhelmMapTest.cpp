// The world map: picking and confirming a site, the marker's walk, a
// building's reveal and the wait for "ok", statues, the stored sites and
// bonus levels, the world completion, Escape, the state log, and the
// mode's world points and timing as a game mode gives them.
#include "tests/source/game/map/MapTestFixture.h"

#include "dxdriver/RegistryKey.h"
#include "source/data/FactorySlot.h"
#include "source/data/GameModeClass.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/game/map/MapFactories.h"
#include "source/game/mode/GameMode.h"
#include "source/game/worldpoints/WorldPointRegistry.h"
#include "source/tools/VornhelmDebugManager.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/TempStore.h"
#include "tests/support/game/StandInBuildingRegistry.h"
#include "ui/TextItem.h"

namespace {

using maptest::MapTest;

// --- construction ----------------------------------------------------------------------------------

TEST_F(MapTest, ANewMapStandsOnTheFirstSiteWithEveryRuinStandingAndOnlyTheWalkerShown)
{
    // With no key, nothing is restored. The map starts on the first keypoint, with both road
    // position and target at its parameter 0.2, and both sites in Rubble.
    make();
    EXPECT_EQ(map->getCurrentKeypointName(), "ch1");
    EXPECT_FLOAT_EQ(map->getPathPosition(), 0.2f);
    EXPECT_FLOAT_EQ(map->getPathTarget(), 0.2f);
    EXPECT_EQ(map->currentChapter(), "l1");
    EXPECT_STREQ(map->getKeypoint("ch1")->getStateName(), "Rubble");
    EXPECT_STREQ(map->getKeypoint("ch2")->getStateName(), "Rubble");
    // The second site's fade-in and effect attaches start fully transparent.
    EXPECT_FLOAT_EQ(item("halo2")->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(item("sparks2")->getAlpha(), 0.0f);
    EXPECT_FALSE(shown(item("hideme")));
    EXPECT_TRUE(shown(item("showme")));
    for (const char* rank : {"stone", "silver", "gold"})
        EXPECT_FALSE(shown(item(rank))) << rank;
    EXPECT_TRUE(shown(map->getWalkMarker()));
    EXPECT_FALSE(shown(map->getJumpMarker()));
    EXPECT_FALSE(shown(map->getRevealMarker()));
    // Before open() the map is transparent and has no state, so getStateName() returns an empty
    // string.
    EXPECT_FLOAT_EQ(map->getOpacity(), 0.0f);
    EXPECT_EQ(map->getStateName(), std::string());
    // The markers' container is placed under the map item.
    EXPECT_EQ(map->getMarkerContainer()->getParent(), map->getMapItem());
}

TEST_F(MapTest, AClassWithoutAMotionPathStopsTheMap)
{
    // The path is cleared after loading, so only the map's constructor meets the missing path;
    // errorOf returns the text of the error it raises.
    mapClass->spline = nullptr;
    EXPECT_EQ(testsupport::errorOf([&] { make(); }), "MAP CLASS test HAS NO MOTION PATH");
}

TEST_F(MapTest, TheRegistrationCallFillsTheMapSlotWithTheRealMap)
{
    // The map class's factory slot is emptied, so the instance can only come from what
    // registerMapFactories puts there.
    testsupport::ScopedFactorySlots slots;
    slots.empty<VornhelmMapClass>();
    registerMapFactories();
    RefPtr<AbstractClassInstance> made = mapClass->createInstance(nullptr);
    EXPECT_NE(dynamic_cast<VornhelmMap*>(made.get()), nullptr);
}

TEST_F(MapTest, LookupsFollowTheKeypointsAndUnknownNamesStopTheProgram)
{
    make();
    // Chapter lookups ignore case: "L2" finds ch2.
    EXPECT_EQ(map->keypointForChapter("L2"), "ch2");
    EXPECT_EQ(map->keypointForChapter("hero2"), "");  // untimed play: no game mode
    EXPECT_EQ(map->chapterOfKeypoint("CH2"), "l2");
    // Setting a chapter moves the map straight to its site, with no walk: 300 / 500 = 0.6.
    map->setCurrentChapter("l2");
    EXPECT_EQ(map->getCurrentKeypointName(), "ch2");
    EXPECT_NEAR(map->getPathPosition(), 0.6f, 1e-5f);
    // An unknown name leaves the current keypoint as it was. The same name given as a target, or
    // to chapterOfKeypoint, raises an error.
    map->setCurrentKeypoint("nowhere");
    EXPECT_EQ(map->getCurrentKeypointName(), "ch2");
    EXPECT_EQ(testsupport::errorOf([&] { map->setTargetKeypoint("nowhere"); }),
              "nowhere NOT A VALID KEYPOINT ON THE MAP!");
    EXPECT_EQ(testsupport::errorOf([&] { map->chapterOfKeypoint("nowhere"); }),
              "CAN'T FIND CHAPTER FOR MAP KEYPOINT \"nowhere\"");
}

// --- picking a site --------------------------------------------------------------------------------

TEST_F(MapTest, TwoClicksOnASiteWithinHalfASecondConfirmItAndCloseTheMap)
{
    make();
    openAndShow();
    // The first click on another site starts the walk together with the jump, and names the
    // chapter at once.
    map->getScreen()->fireAction("ch2_select");
    EXPECT_STREQ(map->getStateName(), "Moving");
    EXPECT_TRUE(map->isJumping());
    // Four frames bring the map 0.2 s into the 0.4 s jump, and the jump marker has replaced the
    // walking one.
    run(0.2f);
    EXPECT_TRUE(shown(map->getJumpMarker()));
    EXPECT_FALSE(shown(map->getWalkMarker()));
    // A second click on the same site, 0.2 s after the first, requests the exit and names the
    // chapter again, so "l2" is listed twice.
    map->getScreen()->fireAction("ch2_select");
    EXPECT_TRUE(map->isExitRequested());
    EXPECT_EQ(listener.chapters, (std::vector<std::string>{"l2", "l2"}));
    // Forty frames are enough for the leaving walk of about 0.2 s, the return to Showing and the
    // whole fade-out.
    const std::vector<std::string> states = run(2.0f);
    EXPECT_EQ(states, (std::vector<std::string>{"Moving", "Showing", "FadingOut"}));
    EXPECT_NEAR(map->getPathPosition(), 0.6f, 1e-5f);
    EXPECT_EQ(listener.closing, 1);
    EXPECT_EQ(listener.closed, 1);
    EXPECT_FLOAT_EQ(map->getOpacity(), 0.0f);
    EXPECT_EQ(map->currentChapter(), "l2");
    // The map's music is pushed on open and popped when the map closes.
    EXPECT_EQ(app.musicCalls, (std::vector<std::string>{"push maptune", "pop"}));
}

// One click on another site walks the marker there and the map stays open
// on it: only a second click starts the chapter.
TEST_F(MapTest, OneClickOnAnotherSiteWalksThereAndKeepsTheMapOpen)
{
    make();
    openAndShow();
    map->getScreen()->fireAction("ch2_select");
    EXPECT_FALSE(map->isExitRequested());
    // Sixty frames: the 200-pixel walk takes about two seconds, after which the map stays in
    // Showing and fully opaque.
    const std::vector<std::string> states = run(3.0f);
    EXPECT_EQ(states, (std::vector<std::string>{"Moving", "Showing"}));
    EXPECT_NEAR(map->getPathPosition(), 0.6f, 1e-5f);
    EXPECT_EQ(map->getCurrentKeypointName(), "ch2");
    EXPECT_FALSE(map->isExitRequested());
    EXPECT_EQ(listener.closing, 0);
    EXPECT_EQ(listener.closed, 0);
    EXPECT_FLOAT_EQ(map->getOpacity(), 1.0f);
    EXPECT_TRUE(shown(map->getWalkMarker()));
}

TEST_F(MapTest, AClickAfterHalfASecondOnlyReplaysTheJump)
{
    make();
    openAndShow();
    map->getScreen()->fireAction("ch1_select");  // the current site: walks nowhere, jumps
    // Twelve frames outlast the 0.4 s jump, and the half-second window for a second click has
    // passed.
    run(0.6f);
    EXPECT_FALSE(map->isJumping());
    EXPECT_STREQ(map->getStateName(), "Showing");
    // This click comes 0.6 s after the first, so it only starts the jump again; each click still
    // names the chapter.
    map->getScreen()->fireAction("ch1_select");
    EXPECT_FALSE(map->isExitRequested());
    EXPECT_TRUE(map->isJumping());
    EXPECT_STREQ(map->getStateName(), "Moving");
    run(0.6f);
    EXPECT_STREQ(map->getStateName(), "Showing");
    EXPECT_EQ(listener.closed, 0);
    EXPECT_EQ(listener.chapters, (std::vector<std::string>{"l1", "l1"}));
}

TEST_F(MapTest, AWalkTakesItsLengthOverTheSpeedAndATenthOfThatWhenLeaving)
{
    // With the clip name cleared no jump is played, so the time spent in Moving is the walk alone.
    mapClass->midasJumpAnim.clear();  // no jump to wait for
    struct Case {
        bool leaving;
        float notYet;   // seconds after which the marker is still under way
        float arrived;  // seconds after which it stands on the target
    } cases[] = {{false, 1.95f, 2.05f}, {true, 0.15f, 0.25f}};
    for (const Case& c : cases) {
        make();
        app.playedSounds.clear();
        // The walk is set up by hand, without clicks: the target, the state to enter after the
        // walk, Moving, then the exit flag.
        map->setTargetKeypoint("ch2");
        map->stateAfterWalk = map->showingState.get();
        map->changeState(map->movingState.get());
        map->setExitRequested(c.leaving);
        // run(1.95f) is 39 frames and the following run(0.1f) two more, so the checks fall at 1.95
        // s and 2.05 s, or at 0.15 s and 0.25 s when leaving.
        run(c.notYet);
        EXPECT_LT(map->getPathPosition(), 0.6f) << c.leaving;
        EXPECT_STREQ(map->getStateName(), "Moving") << c.leaving;
        run(c.arrived - c.notYet);
        EXPECT_NEAR(map->getPathPosition(), 0.6f, 1e-5f) << c.leaving;
        EXPECT_STRNE(map->getStateName(), "Moving") << c.leaving;
        EXPECT_NEAR(map->getMarkerContainer()->getPosition().x, 300.0f, 0.01f) << c.leaving;
        // Walked to the right, it faces right: the clips are drawn facing left.
        EXPECT_FLOAT_EQ(map->getMarkerContainer()->getScale().x, -1.0f) << c.leaving;
        // The player who leaves hears no steps.
        EXPECT_EQ(played("steps") > 0, !c.leaving) << c.leaving;
    }
}

TEST_F(MapTest, ReturnToMainGivesAnEmptyChapterAndClosesTheMap)
{
    make();
    openAndShow();
    // Returning to the main menu names an empty chapter and clears the current one. The action
    // also raises the shown count from the fade-in's one to two.
    map->getScreen()->fireAction("returntomain");
    EXPECT_EQ(listener.chapters, (std::vector<std::string>{""}));
    EXPECT_EQ(map->currentChapter(), "");
    EXPECT_EQ(listener.shownCount, 2);
    // The map then fades out and closes on its own, with no walk.
    run(1.2f);
    EXPECT_EQ(listener.closed, 1);
}

TEST_F(MapTest, EscapeReturnsToMainOnlyWhileTheReturnButtonShows)
{
    struct Case {
        bool buttonShown;
        float buttonAlpha;
        bool returnsToMain;
    } cases[] = {{true, 1.0f, true}, {false, 1.0f, false}, {true, 0.0f, false}};
    for (const Case& c : cases) {
        // listener outlives each make(), so the previous case's chapters are cleared.
        listener.chapters.clear();
        make();
        openAndShow();
        engine::Component* button = item("returntomainmenubutton");
        if (!c.buttonShown)
            button->setMaskFlags(engine::Component::FLAG_VISIBLE);
        button->setAlpha(c.buttonAlpha);
        map->getScreen()->fireAction("escapekey");
        // Either way Escape closes the map, by a return to the main menu or by a plain exit
        // request, so every case ends in FadingOut.
        EXPECT_TRUE(map->isExitRequested() || listener.chapters.size() == 1);
        EXPECT_EQ(listener.chapters.size(), c.returnsToMain ? 1u : 0u) << c.buttonShown << c.buttonAlpha;
        EXPECT_EQ(map->currentChapter(), c.returnsToMain ? "" : "l1");
        run(1.2f);
        EXPECT_STREQ(map->getStateName(), "FadingOut");
    }
}

// --- revealing a building --------------------------------------------------------------------------

TEST_F(MapTest, ARevealBuildsTheSiteWalksToTheTargetAndWaitsForOk)
{
    make();
    // Opened without a click, 22 frames take the map through the fade-in into Showing, where the
    // reveal comes in.
    map->open();
    std::vector<std::string> states = run(1.1f);
    EXPECT_EQ(listener.shownCount, 1);
    // The game manager reveals the finished chapter's site, then names the next one.
    map->revealBuilding();
    EXPECT_STREQ(map->getStateName(), "RevealBuilding");
    EXPECT_TRUE(shown(map->getRevealMarker()));
    EXPECT_FALSE(shown(map->getWalkMarker()));
    // Each frame's state is pushed, repeats included, until the revealed signal fires; the
    // 100-entry cap ends the loop if it never does.
    while (listener.revealed == 0 && states.size() < 100)
        states.push_back((frame(0.05f), map->getStateName()));
    map->setTargetKeypoint("ch2");
    // Two hundred frames cover PreMoveDelay, the walk and PostMoveDelay, where the map then waits.
    const std::vector<std::string> after = run(10.0f);
    states.insert(states.end(), after.begin(), after.end());
    // The loop above listed every frame, so repeats are collapsed here before the whole list is
    // compared.
    states.erase(std::unique(states.begin(), states.end()), states.end());
    EXPECT_EQ(states, (std::vector<std::string>{"FadingIn", "Showing", "RevealBuilding", "PreMoveDelay", "Moving",
                                                "PostMoveDelay"}));
    // The revealed site ends in Done, and the building and reveal sounds each play once.
    EXPECT_STREQ(map->getKeypoint("ch1")->getStateName(), "Done");
    EXPECT_EQ(played("build"), 1);
    EXPECT_EQ(played("revealed"), 1);
    EXPECT_TRUE(shown(map->getWalkMarker()));
    EXPECT_FALSE(shown(map->getRevealMarker()));
    EXPECT_NEAR(map->getPathPosition(), 0.6f, 1e-5f);
    // The marker container's blend mode is back to 0 after the reveal.
    EXPECT_EQ(map->getMarkerContainer()->getBlendMode(), 0);
    EXPECT_EQ(listener.closing, 0);
    // Only "ok" ends the wait: the map then fades out and closes.
    map->getScreen()->fireAction("ok");
    run(1.2f);
    EXPECT_EQ(listener.closing, 1);
    EXPECT_EQ(listener.closed, 1);
    EXPECT_EQ(listener.revealed, 1);
}

TEST_F(MapTest, EveryStateEnteredIsLogged)
{
    // A debug manager with logging on makes the map log each state it enters as "STATE map: "
    // followed by the state name. The manager is released before the log is read.
    RefPtr<VornhelmDebugManagerClass> debugClass = new VornhelmDebugManagerClass;
    new VornhelmDebugManager(debugClass.get());
    getVornhelmDebugManager()->logging = true;
    make();
    map->open();
    run(1.1f);
    // "ok" while in Showing begins the fade-out.
    map->getScreen()->fireAction("ok");
    run(0.1f);
    releaseVornhelmDebugManager();
    const std::string log = engine().getLog();
    // Only first occurrences are compared: FadingIn before Showing before FadingOut.
    const std::size_t in = log.find("STATE map: FadingIn\n");
    const std::size_t showing = log.find("STATE map: Showing\n");
    const std::size_t out = log.find("STATE map: FadingOut\n");
    ASSERT_NE(in, std::string::npos) << log;
    ASSERT_NE(showing, std::string::npos) << log;
    ASSERT_NE(out, std::string::npos) << log;
    EXPECT_LT(in, showing);
    EXPECT_LT(showing, out);
}

TEST_F(MapTest, ARevealWithoutACurrentSiteStopsTheProgram)
{
    make();
    openAndShow();
    map->getScreen()->fireAction("returntomain");  // clears the current site, back in Showing
    // The error text names the class.
    EXPECT_EQ(testsupport::errorOf([&] { map->revealBuilding(); }), "CAN'T BUILD NON EXISTENT KEYPOINT IN MAP test");
}

// --- statues ---------------------------------------------------------------------------------------

TEST_F(MapTest, EachStatueShowsTheHighestRankReached)
{
    // addBonusLevel matches names without regard to case, and each statue shows only its highest
    // rank reached. The reached list keeps every name in the order and case given, duplicates
    // included: {"B2", "b1", "b2"} shows silver and lists all three.
    struct Case {
        std::vector<std::string> levels;
        const char* shownRank;
    } cases[] = {
        {{"b1"}, "stone"},
        {{"b1", "b2"}, "silver"},
        {{"b3", "b2"}, "gold"},  // a lower rank after a higher one changes nothing
        {{"B2", "b1", "b2"}, "silver"},
    };
    for (const Case& c : cases) {
        make();
        for (const std::string& level : c.levels)
            map->addBonusLevel(level);
        for (const char* rank : {"stone", "silver", "gold"})
            EXPECT_EQ(shown(item(rank)), std::string(rank) == c.shownRank) << c.shownRank << " " << rank;
        EXPECT_EQ(map->getReachedBonusLevels(), c.levels);
    }
}

// --- the store -------------------------------------------------------------------------------------

class StoredMap : public MapTest {
protected:
    // The map and key are dropped before the store member goes.
    ~StoredMap() override
    {
        map = nullptr;
        key = nullptr;
    }
    // The key is dropped before the store is reopened, then opened again, so the next map reads
    // its key from the reopened store.
    engine::PersistKey* reopenKey()
    {
        key = nullptr;
        testsupport::TempStore::reopen();
        key = testsupport::TempStore::openUserKey("Test\\map");
        return key.get();
    }

    // Declared before key, so the store is set up when key's initializer opens "Test\\map".
    testsupport::TempStore store;
    RefPtr<engine::PersistKey> key = testsupport::TempStore::openUserKey("Test\\map");
};

TEST_F(StoredMap, StoredSitesComeBackBuiltWithoutSoundAndStatuesRaised)
{
    make(key.get());
    // markChapterShown takes a chapter and stores its keypoint, only once however often it is
    // called.
    map->markChapterShown("l2");
    map->markChapterShown("l2");  // listed once
    // b3 comes before b1, so gold is reached and stone never shows.
    map->addBonusLevel("b3");
    map->addBonusLevel("b1");
    EXPECT_EQ(map->getShownKeypoints(), (std::vector<std::string>{"ch2"}));

    // Sounds are cleared so the check below sees only what the reopened map plays.
    app.playedSounds.clear();
    make(reopenKey());
    EXPECT_EQ(map->getShownKeypoints(), (std::vector<std::string>{"ch2"}));
    EXPECT_STREQ(map->getKeypoint("ch2")->getStateName(), "Done");
    EXPECT_STREQ(map->getKeypoint("ch1")->getStateName(), "Rubble");
    // A restored site is set straight to its end look, with no build or reveal sound: ruin gone,
    // halo fully faded in, effect off.
    EXPECT_FLOAT_EQ(item("ruin2")->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(item("halo2")->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(item("sparks2")->getAlpha(), 0.0f);
    EXPECT_TRUE(app.playedSounds.empty());
    EXPECT_EQ(map->getReachedBonusLevels(), (std::vector<std::string>{"b3", "b1"}));
    EXPECT_TRUE(shown(item("gold")));
    EXPECT_FALSE(shown(item("stone")));
}

TEST_F(StoredMap, StoredNamesTheClassLacksAreSkippedAndLogged)
{
    // Written and sealed before the map exists, so the map reads them when it is constructed.
    key->setStringVector("showkeypoints", {"ghost", "CH1"});
    key->setStringVector("bonuslevels", {"b9", "b2"});
    key->seal();
    make(key.get());
    // "CH1" is matched without regard to case and kept as "ch1"; "ghost" is dropped.
    EXPECT_EQ(map->getShownKeypoints(), (std::vector<std::string>{"ch1"}));
    EXPECT_STREQ(map->getKeypoint("ch1")->getStateName(), "Done");
    EXPECT_TRUE(engine().logContains("MAP test: STORED KEYPOINT \"ghost\" IS NOT ON THE MAP, SKIPPED"));
    EXPECT_TRUE(engine().logContains("MAP test: BONUS LEVEL \"b9\" IS NOT ON THE MAP, SKIPPED"));
    // b2 reaches silver; b9 names no rank and is skipped.
    EXPECT_TRUE(shown(item("silver")));
    // The reached list keeps every level; only the statues skip one they lack.
    EXPECT_EQ(map->getReachedBonusLevels(), (std::vector<std::string>{"b9", "b2"}));
}

TEST_F(StoredMap, TheCurrentSiteIsStoredWithoutBeingBuilt)
{
    make(key.get());
    // The name stored is the target set here, ch2, not the starting ch1. The site is stored but
    // stays Rubble.
    map->setTargetKeypoint("ch2");
    map->markCurrentKeypointShown();
    EXPECT_STREQ(map->getKeypoint("ch2")->getStateName(), "Rubble");
    std::vector<std::string> stored;
    EXPECT_TRUE(key->getStringVector("showkeypoints", stored));
    EXPECT_EQ(stored, (std::vector<std::string>{"ch2"}));
}

// --- world completion ------------------------------------------------------------------------------

TEST(MapCompletion, WorldCompletionIsTheRoundedShareOfTheAvailablePoints)
{
    struct Case {
        int64_t total;
        int64_t available;
        int percent;
    } cases[] = {{250, 1000, 25}, {1, 3, 33}, {2, 3, 67}, {1000, 1000, 100}, {250, 0, 0}, {250, -5, 0}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(VornhelmMap::completionPercent(c.total, c.available), c.percent) << c.total << "/" << c.available;
}

TEST_F(MapTest, WithoutAGameModeTheMapShowsNoCompletion)
{
    make();
    map->open();
    // With no game mode the text reads "0%".
    EXPECT_EQ(map->getScreen()->findTextItem("worldcompletepct")->getString(), "0%");
}

// --- under a game mode -----------------------------------------------------------------------------

// The story or hero mode of a player, restored from the store over the
// fixture's class (also filed as the mode's "chapterselect"): its world
// points and its timing reach the map.
class MapUnderGameMode : public MapTest {
protected:
    MapUnderGameMode()
    {
        // The keys the mode opens come from the registry key functions.
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        // The map slot is emptied and refilled by registerMapFactories, so the mode's map is a
        // VornhelmMap; the building registry slot is filled by StandInBuildingRegistry.
        slots.empty<VornhelmMapClass>();
        registerMapFactories();
        testsupport::StandInBuildingRegistry::fillSlot(slots);
        // The loaded class is filed a second time under the mode's map class key. The "std"
        // manager class offers 1000 world points.
        set->addItem(dataItemKey<VornhelmMapClass>(GameMode::kMapClass), mapClass);
        auto* managerClass = new VornhelmGameMgrClass;
        managerClass->totalWorldPointsAvailable = 1000;
        set->addItem(dataItemKey<VornhelmGameMgrClass>("std"), managerClass);
        // The set is pushed on the data stack for the mode's lookups, and the player key becomes
        // the player root.
        stack().push(set.get(), "test");
        setPersistRoot(kPersistRootPlayer, player.get());
    }
    // The mode goes before the map member, and the roots are cleared before the player key is
    // dropped.
    ~MapUnderGameMode() override
    {
        mode = nullptr;
        map = nullptr;
        PersistRootMap::instance().clear();
        player = nullptr;
    }
    GameMode& makeMode(bool timed)
    {
        // A new class on each call. "medium" maps to "std", from which the mode takes its 1000
        // available points.
        modeClass = new GameModeClass;
        modeClass->timedMode = timed;
        modeClass->diffModes["medium"] = "std";
        mode = new GameMode(modeClass.get(), player.get());
        return *mode;
    }

    testsupport::TempStore store;
    testsupport::ScopedFactorySlots slots;
    RefPtr<engine::PersistKey> player = testsupport::TempStore::openUserKey("Test\\users\\ann");
    RefPtr<GameModeClass> modeClass;
    RefPtr<GameMode> mode;
};

TEST_F(MapUnderGameMode, TheWorldCompletionIsTheModesPointsOverThoseTheGameOffers)
{
    makeMode(false);
    auto* map = dynamic_cast<VornhelmMap*>(mode->getMap());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(mode->getWorldPoints()->getAvailablePoints(), 1000);
    // 200 + 50 = 250 points over the 1000 available gives 25%. The local map hides the fixture's
    // member.
    mode->getWorldPoints()->categories["l1"]["keep"] = 200;
    mode->getWorldPoints()->categories["l2"]["gate"] = 50;
    map->open();
    EXPECT_EQ(map->getScreen()->findTextItem("worldcompletepct")->getString(), "25%");
    // The text is worked out again at each open: with nothing available it reads "0%".
    mode->getWorldPoints()->setAvailablePoints(0);
    map->open();
    EXPECT_EQ(map->getScreen()->findTextItem("worldcompletepct")->getString(), "0%");
}

TEST_F(MapUnderGameMode, ATimedModeLooksSitesUpByTheirTimedChapters)
{
    makeMode(true);
    VornhelmMap* map = dynamic_cast<VornhelmMap*>(mode->getMap());
    ASSERT_NE(map, nullptr);
    // In a timed mode the lookups use timedchapter: "hero2" finds ch2, "l2" finds nothing, and
    // ch1's chapter is "hero1".
    EXPECT_EQ(map->keypointForChapter("hero2"), "ch2");
    EXPECT_EQ(map->keypointForChapter("l2"), "");
    EXPECT_EQ(map->chapterOfKeypoint("ch1"), "hero1");
    // A walk that ends stores its site's chapter as the last one played.
    map->setTargetKeypoint("ch2");
    map->changeState(map->movingState.get());
    map->setExitRequested(true);
    // Forty updates make 2 s, more than the leaving walk's 0.2 s or so; only the map is updated,
    // and no marker clip is advanced.
    for (int frame = 0; frame < 40; ++frame)
        map->update(0.05f);
    EXPECT_EQ(mode->getLastChapterPlayed(), "hero2");
}

} // namespace
