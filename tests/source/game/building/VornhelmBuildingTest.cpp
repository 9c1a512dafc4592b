// The building over a small layout and a class read by the real loader:
// funding a tier at a rank, bonus-tier variants, the build progress of a
// level's timer, darkness, statues and their coins, and the pieces it keeps
// across runs.
#include "engine/Component.h"
#include "engine/Random.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetLoaderBase.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/game/building/VornhelmBuilding.h"
#include "source/game/building/VornhelmBuildingComponent.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempStore.h"
#include "tests/support/game/ScriptedLevel.h"
#include "tests/support/game/StandInChapter.h"
#include "tests/support/game/StandInGameMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Statue = VornhelmBuilding::CoinStatue;

// Items of the layout (b.xml): "mainoffset" at (100, 50) holds the pieces
// and the statue groups; the statue bounds are 10 wide and 40 high.
constexpr const char* kBuildingLayout = R"xml(<screen name="b" screenSize="800, 600">
  <group name="mainoffset" x="100" y="50">
    <rect name="base" bounds="0, 0, 40, 40" color="120, 90, 60"/>
    <rect name="wall" bounds="0, 0, 40, 40" color="120, 90, 60"/>
    <rect name="roof" bounds="0, 0, 40, 40" color="120, 90, 60"/>
    <rect name="spire" bounds="0, 0, 40, 40" color="120, 90, 60"/>
    <rect name="scaffold" bounds="0, 0, 40, 40" color="120, 90, 60"/>
    <rect name="p10" bounds="0, 0, 4, 4" color="1, 1, 1"/>
    <rect name="p40" bounds="0, 0, 4, 4" color="1, 1, 1"/>
    <rect name="dark" bounds="0, 0, 800, 600" color="0, 0, 0"/>
    <group name="left" x="200" y="300">
      <group name="fastbounds" x="10" y="20" localbounds="0, 0, 10, 40"/>
    </group>
    <group name="slowbounds" x="500" y="0" localbounds="0, 0, 10, 40"/>
  </group>
  <group name="compositeattach"/>
</screen>)xml";

// Tier "keep" funds at copper (the wall), silver (the roof, taking the
// scaffold away) or gold (the spire); "statue" is a bonus tier in two
// variants; "fast" and "slow" are statues of 5 and 3 coins.
constexpr const char* kClass = R"xml(<vornhelmdata>
  <buildingscript name="b" layout="b.xml" darkenrect="dark" prerankdelay="0.5" postrankdelay="0.5" ranktime="1"
      buildingcompletesounds="done">
    <component componentname="base" persist="true" startvisible="true"/>
    <timepct pct="10"><component componentname="p10" spawnsound="s10"/></timepct>
    <timepct pct="40"><component componentname="p40" spawnsound="s40"/></timepct>
    <bonustier name="Statue"/>
    <tier name="Keep">
      <finish><component componentname="scaffold" spawnsound="finished"/></finish>
      <rank name="copper" startsound="coppersound" maincomponents="wall" meterzone="zc" scoreevent="ec"
          worldpoints="5">
        <component componentname="wall" persist="true"/>
      </rank>
      <rank name="silver" startsound="silversound" maincomponents="roof" anticomponents="scaffold"
          worldpoints="9">
        <component componentname="roof" persist="true" composite="true"/>
      </rank>
      <rank name="gold" startsound="goldsound" maincomponents="spire">
        <component componentname="spire" persist="true"/>
      </rank>
    </tier>
    <tier name="own">
      <rank name="__default" startsound="ownsound"/>
      <rank name="copper" startsound="coppersound"/>
    </tier>
    <tier name="odd"><rank name="silver"/></tier>
    <tier name="statue_0"><rank name="__default"/></tier>
    <tier name="statue_1"><rank name="__default"/></tier>
    <tier name="fast" bonuscoins="5" coinspersecond="10" boundscomponent="fastbounds">
      <rank name="__default" maincomponents="wall"><component componentname="wall"/></rank>
    </tier>
    <tier name="slow" bonuscoins="3" coinspersecond="1" boundscomponent="slowbounds"/>
    <tier name="poor" bonuscoins="0" boundscomponent="slowbounds"/>
    <tier name="lost" bonuscoins="4" boundscomponent="nowhere"/>
  </buildingscript>
</vornhelmdata>)xml";

class Building : public testsupport::DataSetStackTest {
protected:
    Building()
    {
        // A fixed seed makes random draws, such as where a coin lands inside a statue's bounds,
        // repeat from run to run.
        engine::srand(11);
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
        // The layout has to be on disk before loadClass runs, because the class names b.xml as its
        // layout.
        dir.write("b.xml", kBuildingLayout);
        // Bonus tiers read the chapter's bonus level index, and the build-up reads the level's
        // board fade, so both are wired in before any building exists.
        manager.chapter = chapter.get();
        manager.level = level.get();
        // Every test starts from kClass; tests that need changed XML call loadClass again before
        // make().
        loadClass(kClass);
    }
    ~Building() override
    {
        // The building goes first, while the chapter and level are still set on the manager; the
        // RefPtr members themselves are destroyed only after this body has run.
        building = nullptr;
        manager.chapter = nullptr;
        manager.level = nullptr;
    }

    // Writes the XML as data.xml, loads it as a one-file set and looks up the class named "b".
    void loadClass(const std::string& xml)
    {
        dir.write("data.xml", xml);
        DataSetLoaderClass list;
        list.name = "test";
        list.files.push_back({"data.xml", "Data", 0, false});
        DataSetLoaderBase loader;
        set = loader.loadNow(list);
        // A second call replaces the class from the last load; a building made before that still
        // holds the old one.
        buildingClass = findDataItemAs<VornhelmBuildingClass>("b", set.get());
        // ASSERT_NE inside a void helper only returns from the helper, so a failed load leaves
        // buildingClass null and the calling test keeps running.
        ASSERT_NE(buildingClass, nullptr);
    }
    // Builds a fresh building on the current class and puts it in its idle state; with a key, the
    // building reads and writes its saved pieces there.
    VornhelmBuilding& make(engine::PersistKey* key = nullptr)
    {
        // Clearing first lets the old building go before the new one is built, so two never live
        // at once.
        building = nullptr;
        building = new VornhelmBuilding(buildingClass, key);
        building->changeState(building->idleState.get());
        return *building;
    }
    engine::Component* item(const std::string& name) { return building->findItem(name); }
    // A piece counts as shown only when the item exists and the building's hide mask bit is clear,
    // so a missing item reads as hidden.
    static bool shown(const engine::Component* c) { return c && !(c->getMaskFlags() & VornhelmBuilding::kHideMask); }
    // Updates in frames of a twentieth of a second.
    void run(float seconds)
    {
        // The 1e-4 slack stops float drift from adding a frame: run(0.6f) makes exactly 12 updates
        // and run(1.0f) makes 20.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
            building->update(0.05f);
    }
    int played(const std::string& sound) const
    {
        // Counts every play of the sound since the fake app's record was last cleared.
        return static_cast<int>(std::count(app.playedSounds.begin(), app.playedSounds.end(), sound));
    }
    // Funds the tier at the rank and runs until the tier is done.
    void fund(const std::string& tier, const std::string& rank)
    {
        building->setTier(tier, rank);
        building->getCurrentState()->begin();
        // 3 s covers the class's 0.5 s pre-delay, its 1 s rank time and its 0.5 s post-delay, with
        // time left over for the done state to signal.
        run(3.0f);
    }

    // Counts how often the signal it is connected to fires; deriving from sigslot::HasSlots is
    // what lets a signal connect to it.
    struct Receiver : sigslot::HasSlots {
        void onSignal() { ++count; }
        int count = 0;
    };

    testsupport::TempDir dir;
    testsupport::FakeVornhelmApp app;
    testsupport::StandInGameMgr manager;
    RefPtr<testsupport::StandInChapter> chapter = new testsupport::StandInChapter;
    RefPtr<testsupport::ScriptedLevel> level =
        new testsupport::ScriptedLevel(testsupport::ScriptedLevel::Kind::Normal, "l");
    RefPtr<DataSet> set;
    VornhelmBuildingClass* buildingClass = nullptr;
    RefPtr<VornhelmBuilding> building;
};

// --- funding -----------------------------------------------------------------------------------

TEST_F(Building, FundingPlaysTheNamedRankAndAnEmptyRankFallsBackToCopper)
{
    // The first and third cases show the expected fallbacks: no rank given means "__default",
    // which falls back to copper when the tier has none, and an unknown rank name is kept as given
    // but still plays copper's sound; "Keep" and "keep" both find the tier.
    struct Case {
        const char* tier;
        const char* rank;
        const char* rankName;  // as the building keeps it
        const char* sound;     // the start sound of the rank that plays
    } cases[] = {
        {"Keep", "", "__default", "coppersound"},      // no "__default" rank: copper
        {"keep", "silver", "silver", "silversound"},
        {"keep", "platinum", "platinum", "coppersound"},
        {"own", "", "__default", "ownsound"},          // a tier with its own "__default"
    };
    // Each case gets a new building, a cleared sound record and a new Receiver, so the counts
    // below cover only this funding.
    for (const Case& c : cases) {
        make();
        app.playedSounds.clear();
        Receiver done;
        building->tierDone.connect(&done, &Receiver::onSignal);
        fund(c.tier, c.rank);
        EXPECT_EQ(building->rankName, c.rankName) << c.tier << "/" << c.rank;
        EXPECT_EQ(played(c.sound), 1) << c.tier << "/" << c.rank;
        EXPECT_EQ(done.count, 1) << c.tier << "/" << c.rank;
        // The class's completion sound plays once for each funding, whatever the rank.
        EXPECT_EQ(played("done"), 1);
    }
}

// Walks the state machine frame by frame through the class's timings: 0.5 s pre-delay, 1 s rank,
// 0.5 s post-delay, then the done state.
TEST_F(Building, ATierRunsPreDelayRankPostDelayAndIsDoneOnce)
{
    make();
    Receiver done;
    building->tierDone.connect(&done, &Receiver::onSignal);
    building->setTier("keep", "copper");
    building->getCurrentState()->begin();
    EXPECT_FALSE(building->isIdle());
    EXPECT_STREQ(building->getCurrentState()->getDebugName(), "Pre Fundage Delay");
    // 12 frames, or 0.6 s, pass the 0.5 s pre-delay; the rank's main piece is already shown when
    // the rank state starts.
    run(0.6f);
    EXPECT_STREQ(building->getCurrentState()->getDebugName(), "Rank State");
    EXPECT_TRUE(shown(item("wall")));
    // 21 frames, or 1.05 s, carry the rank past its 1 s.
    run(1.05f);
    EXPECT_STREQ(building->getCurrentState()->getDebugName(), "Post Fundage Delay");
    // The tier is not done during the post-delay; the signal waits for the done state.
    EXPECT_EQ(done.count, 0);
    run(0.6f);
    EXPECT_STREQ(building->getCurrentState()->getDebugName(), "Building Tier Done");
    run(1.0f);
    EXPECT_EQ(done.count, 1);
    // The finish group's piece spawns with its sound once, at the end of the tier.
    EXPECT_EQ(played("finished"), 1);
    // The next level puts the tier away.
    building->getCurrentState()->finishTier();
    EXPECT_TRUE(building->isIdle());
    EXPECT_EQ(building->getCurrentTier(), nullptr);
    EXPECT_TRUE(building->getCurrentTierName().empty());
}

// Once the next level's board is fully shown, the building is built up
// again: pieces of transient components go, persisting ones stay.
TEST_F(Building, BuildingUpAtAFullBoardDropsTheTransientPiecesOnce)
{
    make();
    // Pointing the chapter's setup at this level is what makes the building watch this board's
    // fade.
    chapter->setup.level = level.get();
    fund("keep", "silver");
    EXPECT_TRUE(shown(item("scaffold")));  // the finish group's piece
    EXPECT_TRUE(shown(item("roof")));
    building->getCurrentState()->finishTier();
    // At half fade nothing is built up yet; the scaffold from the finish group stays.
    level->boardFade = 0.5f;
    run(0.1f);
    EXPECT_TRUE(shown(item("scaffold")));
    // At full fade the scaffold, which has no persist flag, is hidden with alpha 0, while the
    // persisting roof and base remain.
    level->boardFade = 1.0f;
    run(0.1f);
    EXPECT_FALSE(shown(item("scaffold")));
    EXPECT_EQ(item("scaffold")->getAlpha(), 0.0f);
    EXPECT_TRUE(shown(item("roof")));
    EXPECT_TRUE(shown(item("base")));
    // Only once per rest: a piece shown again stays.
    VornhelmBuilding::showItem(item("scaffold"));
    run(0.1f);
    EXPECT_TRUE(shown(item("scaffold")));
}

TEST_F(Building, ASkipHurriesTheTierThroughInOneFrameWithoutItsSounds)
{
    make();
    Receiver done;
    building->tierDone.connect(&done, &Receiver::onSignal);
    building->setTier("keep", "gold");
    building->getCurrentState()->begin();
    // After a skip, five frames are enough to end the tier, the rank's piece is still placed and
    // the rank's start sound never plays.
    building->getCurrentState()->skip();
    EXPECT_TRUE(building->isHurried());
    for (int i = 0; i < 5; ++i)
        building->update(0.05f);
    EXPECT_EQ(done.count, 1);
    EXPECT_TRUE(shown(item("spire")));
    EXPECT_EQ(played("goldsound"), 0);
}

TEST_F(Building, AFundingWithoutATierPlaysNothingAndStillEnds)
{
    make();
    Receiver done;
    building->tierDone.connect(&done, &Receiver::onSignal);
    // With no tier set, begin() still runs the delays through: 2.5 s is enough for the done
    // signal, and no pieces are added.
    building->getCurrentState()->begin();
    run(2.5f);
    EXPECT_EQ(done.count, 1);
    // Only the base component exists, since it is the one marked startvisible and persist.
    EXPECT_EQ(building->components.size(), 1u);  // the standing base only
}

TEST_F(Building, TheLayoutsOkHurriesTheBuilding)
{
    make();
    // The layout's "ok" action has the same effect as skip().
    building->getScreen()->fireAction("ok");
    EXPECT_TRUE(building->isHurried());
}

TEST_F(Building, TierAndRankErrorsStopTheGame)
{
    make();
    // errorOf captures the message the building raises, so the test can compare it instead of
    // stopping.
    EXPECT_EQ(testsupport::errorOf([&] { building->setTier("Nowhere", ""); }), "tier name \"Nowhere\" not found!");
    building->setTier("odd", "");
    building->getCurrentState()->begin();
    // "odd" has only a silver rank, so the lookup fails once the 0.5 s pre-delay ends and the rank
    // state starts: it looks for "__default", then for copper, and finds neither.
    EXPECT_EQ(testsupport::errorOf([&] { run(0.6f); }), "CAN'T FIND TIER RANK __default (tried defaulting to copper)");
}

TEST_F(Building, TheRanksOfATierComeInRankNameOrderWithTheirZonesAndPoints)
{
    make();
    // The vector starts with three entries; getTierRanks fills it, and an unknown tier empties it.
    std::vector<ILevelHost::RankRecord> ranks(3);
    building->getTierRanks("KEEP", ranks);
    ASSERT_EQ(ranks.size(), 3u);
    // The ranks come back sorted by name, not in the order the class lists them.
    EXPECT_EQ(ranks[0].rankName, "copper");
    EXPECT_EQ(ranks[1].rankName, "gold");
    EXPECT_EQ(ranks[2].rankName, "silver");
    EXPECT_EQ(ranks[0].cost, 10);
    EXPECT_EQ(ranks[0].zoneName, "zc");
    EXPECT_EQ(ranks[0].eventList, "ec");
    EXPECT_EQ(ranks[0].worldPoints, 5);
    EXPECT_EQ(ranks[2].worldPoints, 9);
    // The name joins the class name with the lower-cased tier, even though the query was "KEEP".
    EXPECT_EQ(ranks[0].worldPointName, "b:keep");
    building->getTierRanks("nowhere", ranks);
    EXPECT_TRUE(ranks.empty());
}

// --- bonus tiers ----------------------------------------------------------------------------------

TEST_F(Building, ABonusTierAlternatesItsVariantsWithTheBonusLevel)
{
    // With no maxbonustatues set there are two variants, chosen by the parity of the bonus level
    // index: 0 and 2 give statue_0, 1 and 3 give statue_1.
    make();
    const char* expected[] = {"statue_0", "statue_1", "statue_0", "statue_1"};
    for (int index = 0; index < 4; ++index) {
        chapter->bonusLevelIndex = index;
        building->setTier("Statue", "");
        EXPECT_EQ(building->getCurrentTierName(), expected[index]) << index;
    }
    // A negative index is an error that names the bad id and the tier being remapped.
    chapter->bonusLevelIndex = -1;
    EXPECT_EQ(testsupport::errorOf([&] { building->setTier("Statue", ""); }),
              "BAD STATUE ID (-1) when remapping Statue!\nERROR LOCATION:   source/game/building/VornhelmBuilding(249)");
}

TEST_F(Building, MoreThanTenStatueVariantsAreNumberedInDecimal)
{
    std::string xml = kClass;
    // Inserting the attribute at offset 0 before darkenrect keeps the rest of the script as it
    // was.
    xml.replace(xml.find("darkenrect="), 0, "maxbonustatues=\"12\" ");
    xml.replace(xml.find("<tier name=\"statue_0\">"), 0, "<tier name=\"statue_11\"><rank name=\"__default\"/></tier>");
    loadClass(xml);
    make();
    chapter->bonusLevelIndex = 23;
    // 23 modulo 12 is 11, so the lower-cased "statue" maps to statue_11, whose number is written
    // with two digits.
    building->setTier("statue", "");
    EXPECT_EQ(building->getCurrentTierName(), "statue_11");
}

// --- build progress and darkness -------------------------------------------------------------

TEST_F(Building, BuildProgressStartsEachTimeGroupOnceAsItIsReached)
{
    make();
    // One frame at zero progress reaches no time group.
    building->update(0.05f);
    EXPECT_EQ(played("s10") + played("s40"), 0);
    // 50 % is past both the 10 % and the 40 % groups, so each spawn sound plays exactly once.
    building->setBuildProgress(0.5f);
    run(0.2f);
    EXPECT_EQ(played("s10"), 1);
    EXPECT_EQ(played("s40"), 1);
    // Falling back below a reached group starts nothing again.
    building->setBuildProgress(0.3f);
    // The progress is kept as a whole percent: 0.3 becomes 30.
    EXPECT_EQ(building->lastBuildPercent, 30);
    run(0.2f);
    EXPECT_EQ(played("s10"), 1);
    EXPECT_EQ(played("s40"), 1);
}

TEST_F(Building, DarknessRisesWithTheTimerToItsCapAndFollowsTheFadeDown)
{
    make();
    // keepFloor stops the darkness from falling below its current value and keepCap stops it from
    // rising; 0.9 comes out as 0.7, and with neither flag the value is used as given.
    struct Step {
        float value;
        bool keepFloor;
        bool keepCap;
        float darkness;
    } steps[] = {{0.9f, true, false, 0.7f}, {0.2f, true, false, 0.7f}, {0.2f, false, true, 0.2f},
                 {0.5f, false, true, 0.2f}, {0.0f, false, false, 0.0f}};
    for (const Step& s : steps) {
        building->setDarkness(s.value, s.keepFloor, s.keepCap);
        EXPECT_FLOAT_EQ(building->getDarkness(), s.darkness) << s.value;
        // The darken rectangle's alpha follows the darkness at every step.
        EXPECT_FLOAT_EQ(item("dark")->getAlpha(), s.darkness) << s.value;
    }
}

TEST_F(Building, TheDarkenRectangleHidesWhileADarkeningPieceShows)
{
    make();
    // A hand-made component description whose piece takes the darken layer away while it is
    // opaque, with a 1 s kill time.
    RefPtr<VornhelmBuildingComponentDesc> desc = new VornhelmBuildingComponentDesc;
    desc->componentName = "wall";
    desc->killDarkenLayerWhileOpaque = true;
    desc->killTime.value = 1.0f;
    const auto hidden = [&] { return (item("dark")->getMaskFlags() & engine::Component::FLAG_VISIBLE) != 0; };
    building->setDarkness(0.5f, false, false);
    EXPECT_FALSE(hidden());
    // Starting the group adds the wall piece; one short run is enough for it to act on the
    // rectangle.
    building->startGroup({desc}, 10.0f);
    run(0.1f);
    EXPECT_TRUE(hidden());
    // While the piece holds the rectangle, a new darkness is still stored, and it shows as 0.6
    // once the rectangle returns.
    building->setDarkness(0.6f, true, false);
    EXPECT_TRUE(hidden());
    // The piece's timeline ends at 1 s: the rectangle shows again.
    run(1.0f);
    EXPECT_TRUE(building->components.empty() || building->darkenersShown.empty());
    EXPECT_FALSE(hidden());
    EXPECT_FLOAT_EQ(item("dark")->getAlpha(), 0.6f);
}

// --- statues ------------------------------------------------------------------------------------

TEST_F(Building, AStatueThrowsFromItsItemsRectangleInSceneCoordinates)
{
    make();
    // Statue names are matched without case; the statue is stored under "fast".
    ASSERT_TRUE(building->raiseStatue("Fast"));
    const Statue& statue = *building->statues.at("fast");
    EXPECT_EQ(statue.coinsLeft, 5);
    EXPECT_EQ(statue.coinsPerSecond, 10.0f);
    // The bounds (0, 0, 10, 40) at (10, 20) in "left" at (200, 300) in "mainoffset" at (100, 50).
    EXPECT_EQ(statue.left, 310.0f);
    EXPECT_EQ(statue.top, 370.0f);
    EXPECT_EQ(statue.right, 320.0f);
    EXPECT_EQ(statue.bottom, 410.0f);
    EXPECT_EQ(building->raisedStatues.count("fast"), 1u);
    // The tier's "__default" pieces are recorded.
    EXPECT_EQ(building->pieces.at("wall"), "1.000000");
    // No coins, or no bounds item: no statue.
    EXPECT_FALSE(building->raiseStatue("poor"));
    EXPECT_FALSE(building->raiseStatue("lost"));
    EXPECT_FALSE(building->raiseStatue("nowhere"));
    EXPECT_EQ(building->statues.size(), 1u);
}

TEST_F(Building, StatuesThrowAtTheirOwnPaceAndSignalOnceWhenAllAreEmpty)
{
    make();
    // Fast throws from x 310 to 320; slow's bounds sit at 500 + 100, so it throws from x 600 to
    // 610 and y 50 to 90.
    ASSERT_TRUE(building->raiseStatue("fast"));
    ASSERT_TRUE(building->raiseStatue("slow"));
    Receiver stale;
    // statuesDone is connected only to check that a coin throw never fires it; the throw's own
    // signal comes from throwStatueCoins.
    building->statuesDone.connect(&stale, &Receiver::onSignal);
    Receiver done;
    building->throwStatueCoins().connect(&done, &Receiver::onSignal);
    // Counts every coin event whose x falls in the given range, and checks that each event is a
    // statue coin.
    auto thrown = [&](float minX, float maxX) {
        int n = 0;
        for (const auto& event : manager.events) {
            EXPECT_EQ(event.names, "bonusstatuecoin");
            if (event.position.x >= minX && event.position.x <= maxX)
                ++n;
        }
        return n;
    };
    // 11 frames, or 0.55 s, let the fast statue throw all 5 of its coins at 10 a second, while the
    // slow one at 1 a second has thrown at most one.
    run(0.55f);
    EXPECT_EQ(thrown(310.0f, 320.0f), 5);
    EXPECT_LE(thrown(600.0f, 610.0f), 1);
    run(1.4f);
    EXPECT_LE(thrown(600.0f, 610.0f), 2);
    EXPECT_EQ(done.count, 0);
    // At 3.05 s in total all 3 slow coins are out; the done signal fires only then, once both
    // statues are empty, and the building goes back to idle.
    run(1.1f);
    EXPECT_EQ(thrown(600.0f, 610.0f), 3);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(stale.count, 0);
    EXPECT_TRUE(building->isIdle());
    // Each coin lands inside the vertical range of its own statue's bounds.
    for (const auto& event : manager.events) {
        const bool fast = event.position.x <= 320.0f;
        EXPECT_GE(event.position.y, fast ? 370.0f : 50.0f);
        EXPECT_LE(event.position.y, fast ? 410.0f : 90.0f);
    }
    // The statues keep their coins for the next throw.
    EXPECT_EQ(building->statues.at("fast")->coinsLeft, 5);
    manager.events.clear();
    building->throwStatueCoins().connect(&done, &Receiver::onSignal);
    run(3.1f);
    // The second throw gives 5 + 3 = 8 coins, and its done signal brings the count to 2.
    EXPECT_EQ(manager.events.size(), 8u);
    EXPECT_EQ(done.count, 2);
}

TEST_F(Building, WithoutStatuesTheThrowIsDoneAtTheFirstUpdate)
{
    make();
    Receiver done;
    // With no statues the signal does not fire during the call; it waits for the next update, and
    // no coins are thrown.
    building->throwStatueCoins().connect(&done, &Receiver::onSignal);
    EXPECT_EQ(done.count, 0);
    building->update(0.01f);
    EXPECT_EQ(done.count, 1);
    EXPECT_TRUE(manager.events.empty());
}

TEST_F(Building, AStatueWithoutAPaceThrowsAllItsCoinsAtOnce)
{
    std::string xml = kClass;
    // The 18 characters are the whole coinspersecond="1" attribute, so the slow statue's rate
    // becomes 0.
    xml.replace(xml.find("coinspersecond=\"1\""), 18, "coinspersecond=\"0\"");
    loadClass(xml);
    make();
    ASSERT_TRUE(building->raiseStatue("slow"));
    Receiver done;
    building->throwStatueCoins().connect(&done, &Receiver::onSignal);
    // With a rate of 0, one update throws all 3 coins and ends the throw.
    building->update(0.05f);
    EXPECT_EQ(manager.events.size(), 3u);
    EXPECT_EQ(done.count, 1);
}

// --- stored pieces ---------------------------------------------------------------------------------

class StoredBuilding : public Building {
protected:
    // A temporary store for persist keys; TempStore::reopen lets a test read back what an earlier
    // building saved.
    testsupport::TempStore store;
};

TEST_F(StoredBuilding, ARestoredBuildingShowsItsPiecesAtTheirSavedOpacityAndRaisesItsStatues)
{
    {
        // The inner scope drops the first key and the building before the store is reopened, as at
        // the end of a run.
        RefPtr<engine::PersistKey> key(testsupport::TempStore::openUserKey("Test\\building"));
        make(key.get());
        building->commitTier("keep", "copper");
        building->commitTier("keep", "silver");
        // Spire is saved directly at opacity 0.25 rather than through a tier.
        building->savePiece("spire", 0.25f, false);
        building->raiseStatue("slow");
        building->save();
        building = nullptr;
    }
    // Reopening the store and verifying the key stands in for the next run reading the saved
    // building.
    testsupport::TempStore::reopen();
    RefPtr<engine::PersistKey> key(testsupport::TempStore::openUserKey("Test\\building"));
    EXPECT_TRUE(key->verify());
    make(key.get());
    EXPECT_TRUE(shown(item("wall")));
    EXPECT_FLOAT_EQ(item("wall")->getAlpha(), 1.0f);
    EXPECT_TRUE(shown(item("roof")));
    EXPECT_FLOAT_EQ(item("spire")->getAlpha(), 0.25f);
    EXPECT_TRUE(shown(item("spire")));
    // Silver's anticomponents hide the scaffold, with alpha 0.
    EXPECT_FALSE(shown(item("scaffold")));  // silver's anti piece
    EXPECT_EQ(item("scaffold")->getAlpha(), 0.0f);
    // The roof's component is marked composite, so the restored roof is counted among the
    // composite items.
    EXPECT_EQ(building->compositeItems.count("roof"), 1u);
    EXPECT_EQ(building->compositeComponents, std::set<std::string>{"roof"});
    ASSERT_EQ(building->statues.count("slow"), 1u);
    // The raised statue comes back with its full 3 coins.
    EXPECT_EQ(building->statues.at("slow")->coinsLeft, 3);
}

TEST_F(StoredBuilding, ANewBuildingStartsWithOnlyItsStandingPieces)
{
    RefPtr<engine::PersistKey> key(testsupport::TempStore::openUserKey("Test\\fresh"));
    make(key.get());
    building->update(0.05f);
    // Of all the pieces only the base shows: it is the one marked startvisible, and no time group
    // is reached at zero progress.
    EXPECT_TRUE(shown(item("base")));
    for (const char* piece : {"wall", "roof", "spire", "p10", "p40"})
        EXPECT_FALSE(shown(item(piece))) << piece;
    EXPECT_TRUE(building->pieces.empty());
    // The key holds a statue entry after construction, but the entry lists no statues, so the "?"
    // default is not returned.
    EXPECT_EQ(key->getString("bonusstatues", "?"), "");
}

// --- pictures ----------------------------------------------------------------------------------------

TEST_F(Building, PicturesFitTheAskedSizeAndLeaveThePiecesAsTheyWere)
{
    make();
    RefPtr<engine::Surface> picture;
    building->makeImage(picture, 175, 175);
    ASSERT_TRUE(picture);
    // 700 by 550 (the offset taken off 800 by 600), scaled by 175 / 700.
    EXPECT_EQ(picture->getWidth(), 175);
    // 175 / 700 is 0.25, and 550 × 0.25 = 137.5, which becomes 137.
    EXPECT_EQ(picture->getHeight(), 137);
    building->makeTierImage("keep", "silver", picture, 175, 175);
    ASSERT_TRUE(picture);
    // A tier picture puts its pieces back afterwards, so the silver roof stays hidden on the live
    // building.
    EXPECT_FALSE(shown(item("roof")));
    building->makeTierImage("nowhere", "silver", picture, 175, 175);
    // An unknown tier clears the picture; an unknown rank still yields one.
    EXPECT_FALSE(picture);
    building->makeTierImage("keep", "platinum", picture, 175, 175);
    EXPECT_TRUE(picture);
}

} // namespace
