// The bonus level over a small layout and an empty thingy sequence whose
// counts the tests set: its states from the intro to the self-destruction,
// the verdict and the gold pops of a perfect round, the statistics line, the
// skip, the play area, the fade of its components and its failures.
#include "engine/Container.h"
#include "engine/Image.h"
#include "resources/CoinFlip.h"
#include "resources/Theme.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/DataSet.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmSceneLayerClass.h"
#include "source/game/ILevelHost.h"
#include "source/game/bonuslevel/BonusLevel.h"
#include "source/game/bonuslevel/BonusLevelStates.h"
#include "source/game/bonuslevel/BonusLevelThingySequence.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/StandInHud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bonusleveltest {
namespace {

// The chapter's side: the building calls in order ("tier <name>",
// "fund <rank>", "reset").
class RecordingHost : public engine::Object, public ILevelHost {
public:
    // Only tier, fund and reset calls are recorded; every other host call does nothing or reports
    // nothing stored.
    void setBuildingTier(const std::string& tier) override { calls.push_back("tier " + tier); }
    // Clears the output, so the level always sees an empty rank list.
    void getTierRanks(std::vector<RankRecord>& out) override { out.clear(); }
    void fundBuildingTier(const std::string& rank) override { calls.push_back("fund " + rank); }
    void setLevelValue(const std::string&, int) override {}
    // Returning false means no stored level value is ever found.
    bool getLevelValue(const std::string&, int&) override { return false; }
    void setBuildingDarkness(float, bool, bool) override {}
    void setBuildProgress(float) override {}
    void advanceFinalBuild(float) override {}
    void resetBuilding() override { calls.push_back("reset"); }
    void registerBuildingComponent(const std::string&, const std::string&, int) override {}

    std::vector<std::string> calls;
};

// A bonus level of the class "bonust" over the layout "bonus.xml": the titles
// "title1" and "title2", the clicked count "clicked", the thingies-left group
// "leftgroup" with its text "lefttext" and image group "leftimage", the
// messages "congrats", "fail", "ready", "set" and "go", the pot "pot" at
// (400, 500) inside a group at (0, 20), and "sequenceattach". The sequence
// "seq" has no events: it ends at its first update unless a test gives it a
// time.
class BonusLevelTest : public testsupport::HeadlessEngineTest {
protected:
    // runUntil steps in 10 ms frames, so its default limit of 10 s allows about a thousand
    // updates.
    static constexpr float kFrame = 0.01f;

    BonusLevelTest()
    {
        // Data is read from the temporary directory only, so every file the level loads is one
        // written here.
        engine().setBaseDirectory(dir.file("data"));
        engine().setFilesOnly(true);
        std::string glyphs;
        // Glyphs cover the digits, the codes from 'A' to 'z' and codes 32 and 33, so the titles
        // and count strings can be laid out.
        for (int c = '0'; c <= '9'; ++c)
            glyphs += "<glyph char='" + std::to_string(c) + "' b='10'/>";
        for (int c = 'A'; c <= 'z'; ++c)
            glyphs += "<glyph char='" + std::to_string(c) + "' b='10'/>";
        glyphs += "<glyph char='32' b='10'/><glyph char='33' b='10'/>";
        dir.write("data/fonts/f.xml",
                  "<glyphs><font image='fonts/f.png' height='12' spaceWidth='10'/>" + glyphs + "</glyphs>");
        dir.write("data/fonts/f.png", "image");
        // The image file holds placeholder bytes, so its size is registered separately.
        engine().setImageSize("fonts/f.png", 110, 12);
        // The pot sits at (400, 500) inside the potholder group at (0, 20), so on screen it is at
        // (400, 520), the place the pop tests expect.
        dir.write("data/bonus.xml", R"xml(<screen name="bonus">
  <text name="title1" font="fonts/f.xml" string="" x="100" y="50"/>
  <text name="title2" font="fonts/f.xml" string="" x="100" y="80"/>
  <text name="clicked" font="fonts/f.xml" string="" x="400" y="560"/>
  <group name="leftgroup" x="700" y="50">
    <text name="lefttext" font="fonts/f.xml" string="" x="0" y="0"/>
    <group name="leftimage" x="-10" y="0"/>
  </group>
  <group name="congrats" x="400" y="300"/>
  <group name="fail" x="400" y="300"/>
  <group name="ready" x="400" y="300"/>
  <group name="set" x="400" y="300"/>
  <group name="go" x="400" y="300"/>
  <group name="potholder" x="0" y="20">
    <group name="pot" x="400" y="500"/>
  </group>
  <group name="sequenceattach" x="0" y="0"/>
</screen>)xml");
        dir.write("data/intro.xml", R"xml(<screen name="intro">
  <group name="body" x="0" y="0"/>
</screen>)xml");

        // The set is pushed so lookups of "bonust" and "seq" by data key find the objects
        // registered below.
        data->push(set, "bonus data");
        levelClass->levelName = "bonust";
        levelClass->levelLayoutFile = "bonus.xml";
        levelClass->bonusLevelSequence = "seq";
        levelClass->titleText1 = "Bonus";
        levelClass->titleText2 = "Catch";
        levelClass->titleTextAttach1 = "title1";
        levelClass->titleTextAttach2 = "title2";
        levelClass->clickedTextAttach = "clicked";
        levelClass->thingiesLeftGroup = "leftgroup";
        levelClass->thingiesLeftTextItem = "lefttext";
        levelClass->thingiesLeftImageAttach = "leftimage";
        levelClass->congratsAttach = "congrats";
        levelClass->failAttach = "fail";
        levelClass->readyAttach = "ready";
        levelClass->setAttach = "set";
        levelClass->goAttach = "go";
        levelClass->potAttach = "pot";
        levelClass->buildingTierName = "statue";
        // The short times keep the state timings traceable: fades of 0.1 s, ready-set-go steps of
        // 0.1 s and a status wait of 0.2 s.
        levelClass->fadeTime = 0.1f;
        levelClass->readySetGoTime = 0.1f;
        levelClass->statusTime = 0.2f;
        levelClass->flipOutPeriod = 0.1f;
        // Ten catches are needed by default; tests that expect success lower this.
        levelClass->thingiesNeeded = 10;
        levelClass->perfectSound = "perfect";
        levelClass->failSound = "failed";
        levelClass->perfectSplat = "perfectsplat";
        levelClass->popFromPotScoreEvent = "potpop";
        levelClass->clickScoreEvent = "clickevent";
        levelClass->levelCompleteSounds = {"complete"};
        levelClass->levelPresentSounds = {"present"};
        levelClass->music = "bonusmusic";
        set->addItem(dataItemKey<BonusLevelClass>("bonust"), levelClass.get());
        set->addItem(dataItemKey<BonusLevelThingySequenceClass>("seq"), sequenceClass.get());
        // Lets the sequence class create a BonusLevelThingySequence when the level asks for its
        // sequence.
        slots.fill<BonusLevelThingySequenceClass>([](BonusLevelThingySequenceClass* c, void*) -> AbstractClassInstance* {
            return new BonusLevelThingySequence(c);
        });
        // gem is 40 by 20 and gold is 8 by 8; the pivot test relies on gem's size.
        theme->addSurface("gem", gem.get());
        theme->addSurface("gold", gold.get());
        app.theme = theme.get();
        manager.hud = hud.get();
    }

    // A level of the class, bound to the HUD and started under the host.
    RefPtr<BonusLevel> startedLevel()
    {
        RefPtr<BonusLevel> made = new BonusLevel(levelClass.get());
        // The HUD is attached before the start, so the start can already show the titles and
        // disable the chest on it.
        made->attachHud(hud.get());
        made->startLevel(host.get());
        return made;
    }
    // Frames of kFrame until the level is in the state; false after
    // `limit` seconds.
    bool runUntil(BonusLevel* level, BonusLevel::BonusLevelState* state, float limit = 10.0f)
    {
        // The state is checked before each update, so a level already in the state returns true
        // without being updated.
        for (float t = 0.0f; t < limit; t += kFrame) {
            if (level->getCurrentState() == state)
                return true;
            level->update(kFrame);
        }
        // One more check after the loop covers the state reached by the final update.
        return level->getCurrentState() == state;
    }
    // A started level run into Playing with the sequence's counts set.
    RefPtr<BonusLevel> playingLevel(int clicked, int total)
    {
        RefPtr<BonusLevel> level = startedLevel();
        // EXPECT is used because the helper returns a value; the if below keeps a missing sequence
        // from being dereferenced.
        EXPECT_TRUE(runUntil(level.get(), level->playingState.get()));
        EXPECT_TRUE(level->getSequence());
        if (BonusLevelThingySequence* sequence = level->getSequence()) {
            sequence->setClickedCount(clicked);
            sequence->setTotalCount(total);
        }
        return level;
    }
    // The game's scene: the land region 600 below the sky, the camera on
    // it, and the land's layers "main" (where the level goes) and "coins"
    // (where flights fly) at the land's place.
    void addLandScene()
    {
        // The land region lies 600 below the sky, so a screen point at (500, 300) shows at (500,
        // 900) once the camera is on the land.
        sceneClass = new VornhelmSceneClass;
        sceneClass->addRegion("sky", {0.0f, 0.0f});
        sceneClass->addRegion("land", {0.0f, 600.0f});
        sceneClass->setDefaultRegion("land");
        sceneClass->appendLayerOrder("main,coins");
        for (const char* name : {"main", "coins"}) {
            RefPtr<VornhelmSceneLayerClass> layer = new VornhelmSceneLayerClass;
            layer->baseRegion = "land";
            sceneClass->addLayer(name, layer.get(), false);
        }
        scene = VornhelmScene::create(sceneClass);
        scene->jumpToRegion("land");
        app.scene = scene.get();
    }
    bool isShown(BonusLevel* level, const std::string& name)
    {
        engine::Component* item = level->findScreenItem(name);
        // An item counts as shown when it exists and its mask flags lack FLAG_VISIBLE; a missing
        // item counts as not shown.
        return item && !(item->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    }
    std::vector<std::string> eventNames() const
    {
        std::vector<std::string> names;
        // Names are kept in firing order, so the tests can compare whole sequences.
        for (const auto& event : manager.events)
            names.push_back(event.names);
        return names;
    }
    std::string clickedText(BonusLevel* level)
    {
        TextItem* text = level->getLevelScreen()->findTextItem("clicked", false);
        return text ? text->getString() : "<none>";
    }

    // Members are destroyed in reverse order, so the directory and the data stack outlive
    // everything declared after them.
    testsupport::TempDir dir;
    testsupport::ScopedDataSetStack data;
    RefPtr<DataSet> set = new DataSet("bonus data", false);
    testsupport::ScopedFactorySlots slots;
    RefPtr<BonusLevelClass> levelClass = new BonusLevelClass;
    RefPtr<BonusLevelThingySequenceClass> sequenceClass = new BonusLevelThingySequenceClass;
    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> gem = new testsupport::TestSurface(40, 20, "gem");
    RefPtr<testsupport::TestSurface> gold = new testsupport::TestSurface(8, 8, "gold");
    testsupport::FakeVornhelmApp app;
    RefPtr<testsupport::StandInHud> hud = new testsupport::StandInHud;
    testsupport::StandInGameMgr manager;
    RefPtr<RecordingHost> host = new RecordingHost;
    RefPtr<VornhelmSceneClass> sceneClass;
    RefPtr<VornhelmScene> scene;
};

// What a path endpoint image hears of the level's fade.
struct FadeWatch : public sigslot::HasSlots {
    // Each fade value is appended in the order the signal fires.
    void onFade(IGameLevel*, float fade) { fades.push_back(fade); }
    std::vector<float> fades;
};

TEST_F(BonusLevelTest, ABonusLevelConvertsToItsBonusSideAndNeverToANormalLevel)
{
    // The level is never started here, so it has no current state.
    RefPtr<BonusLevel> level = new BonusLevel(levelClass.get());
    IGameLevel* asGame = level.get();
    EXPECT_FALSE(asGame->isNormalLevel());
    EXPECT_EQ(asGame->asNormalLevel(), nullptr);
    ASSERT_EQ(asGame->asBonusLevel(), static_cast<IBonusGameLevel*>(level.get()));
    EXPECT_EQ(asGame->asBonusLevel()->asGameLevel(), asGame);
    // Without a state the level counts as finished.
    EXPECT_TRUE(asGame->isFinished());
    EXPECT_FALSE(asGame->isTimed());
    EXPECT_EQ(asGame->getMidasIdleState(), "bonusidle");
}

TEST_F(BonusLevelTest, StartShowsTheTitlesAndCountsAndHidesTheMessages)
{
    // The log is cleared so only the lines written by the start are searched.
    engine().clearLog();
    RefPtr<BonusLevel> level = startedLevel();
    ASSERT_TRUE(level->getLevelScreen());
    EXPECT_EQ(level->getLevelScreen()->getParent(), level->getSceneItem());
    EXPECT_TRUE(engine().logContains("STATE bonuslevel bonust: LevelIntro\n"));
    for (const char* hidden : {"congrats", "fail", "ready", "set", "go", "leftgroup"})
        EXPECT_FALSE(isShown(level.get(), hidden)) << hidden;
    for (const char* shown : {"leftimage", "title1", "title2", "clicked"})
        EXPECT_TRUE(isShown(level.get(), shown)) << shown;
    EXPECT_EQ(level->getLevelScreen()->findTextItem("title1", false)->getString(), "Bonus");
    EXPECT_EQ(level->getLevelScreen()->findTextItem("title2", false)->getString(), "Catch");
    EXPECT_FALSE(hud->timerRunning);
    EXPECT_EQ(level->getBoardFade(), 0.0f);
    EXPECT_EQ(app.playedSounds, std::vector<std::string>{"present"});
    // The chest takes no part in a bonus round.
    EXPECT_EQ(hud->chestEnabled, std::vector<bool>{false});
}

// The copy is pivoted at (40, 10): the right edge and half the height of the 40 by 20 gem.
TEST_F(BonusLevelTest, TheThingiesLeftImageIsAPrivateCopyPivotedOnItsRightMiddle)
{
    levelClass->thingyImg = "gem";
    RefPtr<BonusLevel> level = startedLevel();
    engine::Container* group = level->getLevelScreen()->findGroup("leftimage", false);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->getChildCount(), 1u);
    auto* image = dynamic_cast<engine::Image*>(group->getChild(0));
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->getSurface());
    EXPECT_NE(image->getSurface(), static_cast<engine::Surface*>(gem.get()));
    ASSERT_TRUE(image->getSurface()->getPivot());
    EXPECT_EQ(*image->getSurface()->getPivot(), engine::Vector2<float>(40.0f, 10.0f));
    // The theme's own picture keeps its pivot.
    EXPECT_EQ(*gem->getPivot(), engine::Vector2<float>(0.0f, 0.0f));
}

TEST_F(BonusLevelTest, AnEmptyIntroReachesTheFadeInAfterATenthOfASecond)
{
    RefPtr<BonusLevel> level = startedLevel();
    EXPECT_TRUE(app.pushedScreens.empty());
    // 0.09 s is still inside the intro; the next 0.02 s brings the total to 0.11 s, past the tenth
    // of a second.
    level->update(0.09f);
    EXPECT_EQ(level->getCurrentState(), level->introState.get());
    level->update(0.02f);
    EXPECT_EQ(level->getCurrentState(), level->fadeInState.get());
    EXPECT_EQ(host->calls, std::vector<std::string>{"reset"});
}

TEST_F(BonusLevelTest, AnIntroLayoutWaitsForOk)
{
    levelClass->levelIntro = "intro.xml";
    // The push is reported as successful, so the intro screen is recorded and the level waits on
    // it.
    app.pushResult = true;
    RefPtr<BonusLevel> level = startedLevel();
    ASSERT_EQ(app.pushedScreens.size(), 1u);
    EXPECT_EQ(level->getLevelText(), "intro.xml");
    // A full second of frames leaves the level in the intro until "ok" is fired.
    for (int i = 0; i < 100; ++i)
        level->update(kFrame);
    EXPECT_EQ(level->getCurrentState(), level->introState.get());
    app.pushedScreens[0].screen->fireAction("ok");
    EXPECT_TRUE(runUntil(level.get(), level->fadeInState.get(), 0.2f));
}

TEST_F(BonusLevelTest, ReadySetGoFiresItsThreeStepsThenPlays)
{
    RefPtr<BonusLevel> level = startedLevel();
    // By ReadySetGo the board has fully faded in.
    ASSERT_TRUE(runUntil(level.get(), level->readySetGoState.get()));
    EXPECT_EQ(level->getBoardFade(), 1.0f);
    manager.events.clear();
    // Steps are 0.1 s apart: "bready" on the first update, "bset" at 0.12 s, "bgo" at 0.23 s and
    // Playing at 0.34 s.
    level->update(0.05f);
    EXPECT_EQ(eventNames(), std::vector<std::string>{"bready"});
    EXPECT_EQ(manager.events[0].position, engine::Vector2<float>(500.0f, 300.0f));
    level->update(0.07f);
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"bready", "bset"}));
    level->update(0.11f);
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"bready", "bset", "bgo"}));
    EXPECT_EQ(level->getCurrentState(), level->readySetGoState.get());
    engine().clearLog();
    level->update(0.11f);
    EXPECT_EQ(level->getCurrentState(), level->playingState.get());
    EXPECT_TRUE(engine().logContains("STATE bonuslevel bonust: Playing\n"));
    for (const char* hidden : {"ready", "set", "go"})
        EXPECT_FALSE(isShown(level.get(), hidden)) << hidden;
}

TEST_F(BonusLevelTest, PlayingAttachesTheSequenceAndShowsTheCounts)
{
    // A time of 50 s with an empty event list keeps the sequence running, so the level stays in
    // Playing.
    sequenceClass->times.insert(50.0f);
    sequenceClass->events[50.0f];
    RefPtr<BonusLevel> level = startedLevel();
    ASSERT_TRUE(runUntil(level.get(), level->playingState.get()));
    BonusLevelThingySequence* sequence = level->getSequence();
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->getLevel(), static_cast<IBonusGameLevel*>(level.get()));
    EXPECT_EQ(sequence->getSceneItem()->getParent(), level->getLevelScreen()->findGroup("sequenceattach", false));
    EXPECT_TRUE(isShown(level.get(), "leftgroup"));
    EXPECT_TRUE(isShown(level.get(), "clicked"));
    // The music starts at the next update.
    app.musicCalls.clear();
    level->update(kFrame);
    EXPECT_EQ(app.musicCalls, std::vector<std::string>{"set bonusmusic"});
}

TEST_F(BonusLevelTest, WithoutAnAttachPointPlayIsFatalWithItsPlace)
{
    // This layout has no "sequenceattach" group, so attaching the sequence fails once play begins.
    dir.write("data/bare.xml", R"xml(<screen name="bare"><group name="x" x="0" y="0"/></screen>)xml");
    levelClass->levelLayoutFile = "bare.xml";
    RefPtr<BonusLevel> level = startedLevel();
    const std::string error = testsupport::errorOf([&] { runUntil(level.get(), level->playingState.get()); });
    EXPECT_NE(error.find("CANNOT FIND ATTACHPOINT FOR BONUSLEVELTHINGYSEQUENCE"), std::string::npos) << error;
    EXPECT_NE(error.find("source/game/bonuslevel/BonusLevel(379)"), std::string::npos) << error;
}

TEST_F(BonusLevelTest, AMissingSequenceWithErrorsSuppressedEndsTheRoundAtOnceFailed)
{
    levelClass->bonusLevelSequence = "nosuch";
    levelClass->thingiesNeeded = 0;
    RefPtr<BonusLevel> level = startedLevel();
    // Suppression is in force only from here on, covering the lookup of the missing sequence when
    // play begins.
    DataErrorSuppression quiet;
    ASSERT_TRUE(runUntil(level.get(), level->playingState.get()));
    EXPECT_FALSE(level->getSequence());
    level->update(kFrame);
    EXPECT_EQ(level->getCurrentState(), level->statusState.get());
    EXPECT_FALSE(level->isSucceeded());
    EXPECT_TRUE(isShown(level.get(), "fail"));
    // With no sequence, both counts in the stats line are zero.
    EXPECT_EQ(level->getStatsLine(), "0\t0");
}

TEST_F(BonusLevelTest, NoThingiesNeededAlwaysSucceedsAndFundsTheTier)
{
    levelClass->thingiesNeeded = 0;
    // Zero of five caught still meets a need of zero; the funding carries an empty rank.
    RefPtr<BonusLevel> level = playingLevel(0, 5);
    host->calls.clear();
    level->update(kFrame);
    ASSERT_EQ(level->getCurrentState(), level->statusState.get());
    EXPECT_TRUE(level->isSucceeded());
    EXPECT_EQ(host->calls, (std::vector<std::string>{"tier statue", "fund "}));
    EXPECT_TRUE(isShown(level.get(), "congrats"));
    EXPECT_FALSE(isShown(level.get(), "fail"));
    EXPECT_NE(std::find(hud->chapterCalls.begin(), hud->chapterCalls.end(), "midas bonuslevelsucceeded on"),
              hud->chapterCalls.end());
    // 0 of 5 is no perfect round: the complete sounds, no pops.
    EXPECT_NE(std::find(app.playedSounds.begin(), app.playedSounds.end(), "complete"), app.playedSounds.end());
    EXPECT_EQ(level->statusState->popsLeft, 0);
}

TEST_F(BonusLevelTest, TooFewCatchesFailWithoutFunding)
{
    // Nine caught against ten needed is a failure, so the host is never told to fund.
    RefPtr<BonusLevel> level = playingLevel(9, 12);
    host->calls.clear();
    level->update(kFrame);
    ASSERT_EQ(level->getCurrentState(), level->statusState.get());
    EXPECT_FALSE(level->isSucceeded());
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(isShown(level.get(), "fail"));
    EXPECT_FALSE(isShown(level.get(), "congrats"));
    EXPECT_EQ(app.playedSounds.back(), "failed");
    EXPECT_NE(std::find(hud->chapterCalls.begin(), hud->chapterCalls.end(), "midas bonuslevelfailed on"),
              hud->chapterCalls.end());
    // A failed round shows the class's fail outro as its extra text.
    EXPECT_EQ(level->getExtraText(), levelClass->failOutro);
}

TEST_F(BonusLevelTest, ATotalOfNothingIsPerfectOnSuccessButPopsNothingAtCountZero)
{
    levelClass->thingiesNeeded = 0;
    // Zero caught of zero counts as perfect, but with no catches there is nothing to pop.
    RefPtr<BonusLevel> level = playingLevel(0, 0);
    manager.events.clear();
    level->update(kFrame);
    ASSERT_EQ(level->getCurrentState(), level->statusState.get());
    EXPECT_EQ(app.playedSounds.back(), "perfect");
    EXPECT_EQ(eventNames(), std::vector<std::string>{"perfectsplat"});
    // Status waits "statustime" after its start at -1 s, then fades out.
    EXPECT_TRUE(runUntil(level.get(), level->fadeOutState.get(), 1.3f));
    const std::vector<std::string> events = eventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "potpop"), 0);
}

TEST_F(BonusLevelTest, APerfectRoundPopsEachCatchOnAlternatingSidesWhileTheCountFalls)
{
    levelClass->thingiesNeeded = 3;
    // Four of four against three needed is perfect, so status starts with one pop per catch.
    RefPtr<BonusLevel> level = playingLevel(4, 4);
    manager.events.clear();
    level->update(kFrame);
    ASSERT_EQ(level->getCurrentState(), level->statusState.get());
    BonusLevel::BonusLevelStatusState* status = level->statusState.get();
    EXPECT_EQ(status->popsLeft, 4);

    // The pot sits at (400, 500) in a group at (0, 20).
    const engine::Vector2<float> pot(400.0f, 520.0f);
    std::vector<float> targetsX;
    std::vector<std::string> counts;
    // The 400-frame cap allows 4 s; only frames where a pop lands while status lasts are recorded.
    for (int i = 0; i < 400 && level->getCurrentState() == status; ++i) {
        const int before = status->popsLeft;
        level->update(kFrame);
        if (status->popsLeft < before && level->getCurrentState() == status) {
            ASSERT_FALSE(status->flights.empty());
            // The target alternates between x 100, where the titles sit, and x 700, where the
            // thingies-left group sits.
            targetsX.push_back(status->flights.back()->getTarget().x);
            counts.push_back(clickedText(level.get()));
        }
    }
    EXPECT_EQ(level->getCurrentState(), level->fadeOutState.get());
    std::vector<engine::Vector2<float>> popPlaces;
    for (const auto& event : manager.events)
        if (event.names == "potpop")
            popPlaces.push_back(event.position);
    // Every pop fires at the pot's screen place, (400, 520).
    EXPECT_EQ(popPlaces, std::vector<engine::Vector2<float>>(4, pot));
    EXPECT_EQ(targetsX, (std::vector<float>{100.0f, 700.0f, 100.0f, 700.0f}));
    // Each pop lowers the clicked count by one, and the text follows it.
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(level->getSequence()->getClickedCount(), 0);
    // The round counts as won on the count it ended with.
    EXPECT_TRUE(level->isSucceeded());
}

TEST_F(BonusLevelTest, OnTheLandItsMessagesAndGoldPopsLandWhereTheScreenShowsThem)
{
    addLandScene();
    levelClass->thingiesNeeded = 1;
    levelClass->goldThingyImg = "gold";
    RefPtr<BonusLevel> level = new BonusLevel(levelClass.get());
    level->attachHud(hud.get());
    auto* main = dynamic_cast<engine::Container*>(scene->findLayer("main"));
    ASSERT_TRUE(main);
    // The level goes into the "main" layer before the start, so its screen positions map through
    // the land region.
    main->addChild(level->getSceneItem());
    level->startLevel(host.get());
    ASSERT_TRUE(runUntil(level.get(), level->playingState.get()));
    // Ready, set and go at the screen's (500, 300), which the land shows 600
    // below the sky.
    for (const auto& event : manager.events)
        EXPECT_EQ(event.position, engine::Vector2<float>(500.0f, 900.0f)) << event.names;
    level->getSequence()->setClickedCount(2);
    level->getSequence()->setTotalCount(2);
    level->update(kFrame);
    BonusLevel::BonusLevelStatusState* status = level->statusState.get();
    ASSERT_EQ(level->getCurrentState(), status);
    // Frames run until the first flight exists, or until status ends.
    while (status->flights.empty() && level->getCurrentState() == status)
        level->update(kFrame);
    ASSERT_EQ(status->flights.size(), 1u);
    // The first flies from the pot (400, 520 on the screen) to its left and
    // up, in the frame of the "coins" layer, where it is drawn.
    CoinFlip* flight = status->flights.front().get();
    EXPECT_EQ(flight->getVisual()->getParent(), scene->findLayer("coins"));
    EXPECT_EQ(flight->getStart(), engine::Vector2<float>(400.0f, 520.0f));
    EXPECT_EQ(flight->getTarget(), engine::Vector2<float>(100.0f, 370.0f));
    level = nullptr;
}

TEST_F(BonusLevelTest, TheStatsLineGivesClickedAndTotalOnceThenZeros)
{
    RefPtr<BonusLevel> level = startedLevel();
    // Before play there is no sequence, so both counts are zero.
    EXPECT_EQ(level->getStatsLine(), "0\t0");
    ASSERT_TRUE(runUntil(level.get(), level->playingState.get()));
    level->getSequence()->setClickedCount(12);
    level->getSequence()->setTotalCount(15);
    // The status update reads 12 of 15 once; after that the sequence is gone and the line falls
    // back to zeros.
    level->update(kFrame);
    EXPECT_EQ(level->getStatsLine(), "12\t15");
    EXPECT_FALSE(level->getSequence());
    EXPECT_EQ(level->getStatsLine(), "0\t0");
}

TEST_F(BonusLevelTest, TheSkipHurriesTheSequenceAndSetsTheCountToForty)
{
    sequenceClass->times.insert(50.0f);
    sequenceClass->events[50.0f];
    RefPtr<BonusLevel> level = startedLevel();
    // Outside play the skip does nothing.
    level->notifyState();
    ASSERT_TRUE(runUntil(level.get(), level->playingState.get()));
    BonusLevelThingySequence* sequence = level->getSequence();
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->getTimeMultiplier(), 1.0f);
    level->notifyState();
    // The skip speeds the sequence a hundredfold and sets the count to 40, which meets the need of
    // ten.
    EXPECT_EQ(sequence->getTimeMultiplier(), 100.0f);
    EXPECT_EQ(sequence->getClickedCount(), 40);
    EXPECT_EQ(clickedText(level.get()), "40");
    // Fifty seconds of sequence pass in half a second.
    EXPECT_TRUE(runUntil(level.get(), level->statusState.get(), 0.6f));
    EXPECT_TRUE(level->isSucceeded());
}

TEST_F(BonusLevelTest, ThePlayAreaExcludesItsRightAndBottomEdgesAndAnEmptyOneIsEverywhere)
{
    // An all-zero rect counts as everywhere, and so does the zero-width rect; otherwise left and
    // top are inside, while right and bottom are outside.
    struct Case {
        engine::Rect<int> bounds;
        engine::Vector2<float> point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, {-5000.0f, 9000.0f}, true},
        {{10, 10, 10, 50}, {500.0f, 500.0f}, true},
        {{10, 20, 110, 220}, {10.0f, 20.0f}, true},
        {{10, 20, 110, 220}, {109.9f, 219.9f}, true},
        {{10, 20, 110, 220}, {110.0f, 100.0f}, false},
        {{10, 20, 110, 220}, {50.0f, 220.0f}, false},
        {{10, 20, 110, 220}, {9.0f, 100.0f}, false},
    };
    for (const Case& c : cases) {
        levelClass->clickBounds = c.bounds;
        // Each case uses a fresh, unstarted level built on the class with that case's bounds.
        RefPtr<BonusLevel> level = new BonusLevel(levelClass.get());
        EXPECT_EQ(level->isInPlayArea(c.point), c.inside)
            << c.bounds.left << "," << c.bounds.top << "," << c.bounds.right << "," << c.bounds.bottom << " at "
            << c.point.x << "," << c.point.y;
    }
}

TEST_F(BonusLevelTest, AFadedComponentNobodyElseHoldsIsDroppedAtTheNextFade)
{
    RefPtr<BonusLevel> level = startedLevel();
    RefPtr<engine::Container> kept = new engine::Container("kept");
    engine::Container* orphan = new engine::Container("orphan");
    // orphanWatch holds orphan until the level has it, so clearing the watch leaves the level as
    // its only holder.
    RefPtr<engine::Container> orphanWatch = orphan;
    level->addFadedComponent(kept.get());
    level->addFadedComponent(orphan);
    orphanWatch = nullptr;
    // With a fade time of 0.1 s, a 0.05 s update takes the fade from 0 to 0.5.
    level->setBoardFadeTarget(1.0f);
    FadeWatch watch;
    level->boardFadeChanged.connect(&watch, &FadeWatch::onFade);
    level->update(0.05f);
    EXPECT_FLOAT_EQ(kept->getAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(level->getSceneItem()->getAlpha(), 0.5f);
    EXPECT_EQ(watch.fades, std::vector<float>{0.5f});
    // The orphan was dropped during that fade, leaving only kept in the list.
    ASSERT_EQ(level->fadedComponents.size(), 1u);
    EXPECT_EQ(level->fadedComponents[0].get(), kept.get());
}

TEST_F(BonusLevelTest, TheSelfDestructionFadesOutThenLetsTheLevelGo)
{
    RefPtr<BonusLevel> level = startedLevel();
    ASSERT_TRUE(runUntil(level.get(), level->readySetGoState.get()));
    level->selfDestruct();
    EXPECT_EQ(level->getCurrentState(), level->selfDestructState.get());
    EXPECT_TRUE(level->isFinished());
    BonusLevel* raw = level.get();
    // Releasing the test's pointer leaves only the level's self reference.
    level = nullptr;
    // The level holds itself until it has faded out.
    EXPECT_EQ(raw->getRefCount(), 1);
    // The fade falls from 1 to 0.5 in 0.05 s, and the self reference still holds.
    raw->onSelfDestructFrame(0.05f);
    EXPECT_FLOAT_EQ(raw->getBoardFade(), 0.5f);
    EXPECT_EQ(raw->getRefCount(), 1);
    // watch keeps the level alive after the self reference goes, so it can still be checked.
    RefPtr<BonusLevel> watch = raw;
    // Another 0.06 s takes the fade past zero, so the level drops its own reference.
    raw->onSelfDestructFrame(0.06f);
    EXPECT_FALSE(raw->selfReference);
    EXPECT_EQ(watch->getRefCount(), 1);
}

TEST_F(BonusLevelTest, DroppingPendingMusicStartsItAtTheNextUpdate)
{
    // Five seconds of delay would hold the music back; dropping the pending music lets "early"
    // start at the next update.
    levelClass->musicDelay = 5.0f;
    RefPtr<BonusLevel> level = startedLevel();
    level->musicName = "early";
    level->dropPendingMusic();
    level->update(kFrame);
    EXPECT_EQ(app.musicCalls, std::vector<std::string>{"set early"});
}

TEST_F(BonusLevelTest, TheRoundRunsToDoneAndOnlyTheTierNameIsFunded)
{
    levelClass->thingiesNeeded = 1;
    // Two of three against a need of one succeeds without being perfect, so the round reaches Done
    // without gold pops.
    RefPtr<BonusLevel> level = playingLevel(2, 3);
    engine().clearLog();
    ASSERT_TRUE(runUntil(level.get(), level->doneState.get()));
    for (const char* state : {"Status", "FadeOut", "Done"})
        EXPECT_TRUE(engine().logContains(std::string("STATE bonuslevel bonust: ") + state + "\n")) << state;
    EXPECT_TRUE(level->isFinished());
    EXPECT_NEAR(level->getBoardFade(), 0.0f, 1e-5f);
    EXPECT_FALSE(isShown(level.get(), "congrats"));
    // The outputs start at marker values, so any output left unchanged by getBuildingFunding
    // shows.
    std::string tier = "x";
    std::string rank = "keep";
    std::string points = "keep";
    int worldPoints = 7;
    level->getBuildingFunding(tier, rank, points, worldPoints);
    EXPECT_EQ(tier, "statue");
    EXPECT_EQ(rank, "keep");
    EXPECT_EQ(points, "keep");
    EXPECT_EQ(worldPoints, 7);
}

} // namespace
} // namespace bonusleveltest
