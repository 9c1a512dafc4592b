// The chapter's states under a real game manager with stand-ins: both
// datasets, the list's end, the hero-mode unlock, the lost level with and
// without continues (one continue per dialog) and giving up.

#include "engine/Image.h"
#include "engine/UpdateContext.h"
#include "resources/SplatFactory.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameLevelClass.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/game/VornhelmChapter.h"
#include "source/game/building/VornhelmBuilding.h"
#include "source/game/chapterstates/ChapterStates.h"
#include "source/game/chapterstates/CheckContinueState.h"
#include "source/game/chapterstates/CheckHeroModeUnlockState.h"
#include "source/game/stats/GameStats.h"
#include "source/game/users/VornhelmUserData.h"
#include "source/game/users/VornhelmUserDataFactory.h"
#include "source/tools/VornhelmDebugManager.h"
#include "tests/source/game/GameMgrStoreFixture.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/Eventually.h"
#include "tests/support/RecordingTitleHost.h"
#include "tests/support/game/ScriptedLevel.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::ScriptedLevel;
using testsupport::StandInHud;

class ChapterStatesTest : public testsupport::GameMgrStoreTest {
protected:
    ChapterStatesTest()
    {
        registerChapterStates();
        chapterClass = new VornhelmChapterClass;
        chapterClass->chapterName = "ch";
        chapterClass->levelProgression = {"a", "__bonus", "b"};
        chapterClass->outroLayout = "outro.xml";
        chapterClass->outroMusic = "fanfare";
        fixtureData->addItem(dataItemKey<VornhelmChapterClass>("ch"), chapterClass.get());
        write("outro.xml", "<screen name='outro'/>");
        for (const char* dialog : {chapterstates::CheckContinueState::kHighScoreLayout,
                                   chapterstates::CheckContinueState::kNoHighScoreLayout,
                                   chapterstates::CheckHeroModeUnlockState::kLayout})
            write(dialog, "<screen/>");
        make();
        manager->start(nullptr);
        chapterKey = KeyRef(testsupport::TempStore::openUserKey("V\\G\\game\\vornhelmchapter:ch"));
        user = new VornhelmUserData(nullptr, &userFactory);
        app.userData = user.get();
    }
    ~ChapterStatesTest() override
    {
        chapter = nullptr;
        app.userData = nullptr;
        VornhelmChapter::setStatesMaker(nullptr);
    }

    // A chapter at its stored place (none: a new chapter).
    void makeChapter(const char* saved = nullptr)
    {
        chapter = nullptr;
        if (saved) {
            chapterKey->setString(ChapterPersist::kCurrentLevel, saved);
            chapterKey->seal();
        }
        chapter = new VornhelmChapter(chapterClass.get(), chapterKey.get());
    }
    std::string stored(const char* name) { return chapterKey->getString(name, "<absent>"); }
    std::string state() { return chapter->getCurrentState() ? chapter->getCurrentState()->name() : "none"; }
    void step(float seconds = 0.05f) { chapter->update(seconds); }
    GenericScreen* lastPushed() { return app.pushedScreens.empty() ? nullptr : app.pushedScreens.back().screen; }
    StandInHud* hud() { return dynamic_cast<StandInHud*>(manager->hud.get()); }
    // A normal level was just lost: the post-level layout (none) decides.
    void loseLevel(int continues, int score, int startScore)
    {
        makeChapter();
        manager->progress.continues = continues;
        manager->progress.score = score;
        chapter->levelStartScore = startScore;
        chapter->chapterFailed = true;
        chapter->postLevelLayout.clear();
        chapter->changeState(chapter->levelPostBuildingState.get());
        step();
    }

    RefPtr<VornhelmChapterClass> chapterClass;
    KeyRef chapterKey;
    RefPtr<VornhelmChapter> chapter;
    VornhelmUserDataFactory userFactory;
    RefPtr<VornhelmUserData> user;
    testsupport::RecordingTitleHost title;
};

TEST_F(ChapterStatesTest, EmptyDatasetsAreLoadedOnTheFirstPollAndPushNothing)
{
    makeChapter();
    RefPtr<engine::Component> indicator = new engine::Container;
    chapter->loadingImage = indicator;
    EXPECT_EQ(state(), "Initial");
    const RefPtr<DataSet> top = getDataSetStack().getTop();

    chapter->beginLoading();
    EXPECT_EQ(state(), "LoadingChapterPreData");
    step();
    EXPECT_TRUE(chapter->isPreDataLoaded());
    EXPECT_TRUE(indicator->getMaskFlags() & engine::Component::FLAG_VISIBLE) << "hidden once loaded";

    chapter->beginDataLoading();
    EXPECT_EQ(state(), "LoadingChapterData");
    EXPECT_FALSE(indicator->getMaskFlags() & engine::Component::FLAG_VISIBLE) << "shown while loading";
    step();
    EXPECT_TRUE(chapter->isDataLoaded());
    EXPECT_EQ(getDataSetStack().getTop(), top);

    chapter->startChapter();
    EXPECT_EQ(state(), "PreChapter");
}

// A dataset list of one file for the chapter to load.
void addList(DataSet* data, const std::string& name, const std::string& file)
{
    RefPtr<DataSetLoaderClass> list = new DataSetLoaderClass;
    list->name = name;
    DataSetFileEntry entry;
    entry.file = file;
    list->files.push_back(entry);
    data->addItem(dataItemKey<DataSetLoaderClass>(name), list.get());
}

TEST_F(ChapterStatesTest, TheLoadedDatasetsArePushedUnderTheirNamesAndGoWithTheChapter)
{
    write("pre.xml", "<vornhelmdata/>");
    write("main.xml", "<vornhelmdata/>");
    addList(fixtureData.get(), "chpre", "pre.xml");
    addList(fixtureData.get(), "chdata", "main.xml");
    chapterClass->chapterPreDataSet = "chpre";
    chapterClass->chapterDataSet = "chdata";
    makeChapter();
    const RefPtr<DataSet> before = getDataSetStack().getTop();

    chapter->beginLoading();
    ASSERT_TRUE(testsupport::eventually([&] {
        step();
        return chapter->isPreDataLoaded();
    }));
    const RefPtr<DataSet> pre = getDataSetStack().getTop();
    EXPECT_NE(pre, before);
    chapter->beginDataLoading();
    ASSERT_TRUE(testsupport::eventually([&] {
        step();
        return chapter->isDataLoaded();
    }));
    EXPECT_NE(getDataSetStack().getTop(), pre);

    chapter = nullptr;
    EXPECT_EQ(getDataSetStack().getTop(), before);
}

TEST_F(ChapterStatesTest, ALoadersErrorStopsTheGameWithItsText)
{
    write("broken.xml", "<vornhelmdata><unclosed></vornhelmdata>");
    addList(fixtureData.get(), "chpre", "broken.xml");
    chapterClass->chapterPreDataSet = "chpre";
    makeChapter();
    chapter->beginLoading();
    std::string error;
    ASSERT_TRUE(testsupport::eventually([&] {
        error = testsupport::errorOf([&] { step(); });
        return !error.empty();
    }));
    EXPECT_NE(error.find("ERROR DURING LOADING JOB!"), std::string::npos) << error;
}

// Leaving a loading state while its loader runs cancels and joins it.
TEST_F(ChapterStatesTest, ALoaderStillRunningIsJoinedWhenItsStateGoes)
{
    write("pre.xml", "<vornhelmdata/>");
    addList(fixtureData.get(), "chpre", "pre.xml");
    chapterClass->chapterPreDataSet = "chpre";
    makeChapter();
    const RefPtr<DataSet> before = getDataSetStack().getTop();
    chapter->beginLoading();
    chapter->waitForLevel();
    EXPECT_EQ(state(), "LevelWait");
    EXPECT_EQ(getDataSetStack().getTop(), before) << "nothing pushed by a cancelled load";
    chapter = nullptr;
}

TEST_F(ChapterStatesTest, AChapterSavedAtTheEndGoesStraightToItsOutroAndEnds)
{
    makeChapter(VornhelmChapter::kEndName);
    chapter->changeState(chapter->preChapterState.get());
    step();  // no intro layout: done after its delay
    EXPECT_EQ(state(), "PostChapter");
    ASSERT_NE(lastPushed(), nullptr);
    EXPECT_EQ(lastPushed()->getName(), "outro.xml");
    EXPECT_EQ(app.musicCalls.back(), "set fanfare");

    lastPushed()->fireAction("ok");
    step();
    EXPECT_EQ(state(), "CheckHeroModeUnlock");
    step();
    step();
    EXPECT_EQ(state(), "ChapterDone");
    EXPECT_TRUE(chapter->isDone());
    EXPECT_TRUE(chapter->isSucceeded());
}

TEST_F(ChapterStatesTest, NoLevelAtTheCursorEndsTheChapterAsASuccess)
{
    makeChapter(VornhelmChapter::kEndName);
    chapter->chapterFailed = true;
    chapter->changeState(chapter->levelPlayState.get());
    EXPECT_EQ(state(), "CheckHeroModeUnlock");
    EXPECT_TRUE(chapter->lastLevelSucceeded);
    EXPECT_TRUE(chapter->isSucceeded());
    EXPECT_EQ(chapter->getCurrentLevel(), nullptr);
}

TEST_F(ChapterStatesTest, HeroModeIsUnlockedOnceAndNeverAfterAFailure)
{
    struct Row {
        bool failed;
        bool classUnlocks;
        bool alreadyUnlocked;
        bool dialog;
    };
    for (const Row& row : {Row{false, true, false, true}, Row{false, true, true, false},
                           Row{true, true, false, false}, Row{false, false, false, false}}) {
        SCOPED_TRACE(std::to_string(row.failed) + std::to_string(row.classUnlocks) +
                     std::to_string(row.alreadyUnlocked));
        chapterClass->unlockHeroMode = row.classUnlocks;
        user->setHeroModeUnlocked(row.alreadyUnlocked);
        app.pushedScreens.clear();
        makeChapter(VornhelmChapter::kEndName);
        chapter->chapterFailed = row.failed;
        app.playedSounds.clear();
        chapter->changeState(chapter->checkHeroModeUnlockState.get());
        EXPECT_EQ(lastPushed() != nullptr, row.dialog);
        // The game event falls through to a sound of its name.
        const std::vector<std::string> event = {"heromodeunlock"};
        EXPECT_EQ(app.playedSounds, row.dialog ? event : std::vector<std::string>{});
        if (row.dialog) {
            EXPECT_EQ(lastPushed()->getName(), chapterstates::CheckHeroModeUnlockState::kLayout);
            lastPushed()->fireAction("ok");
        }
        EXPECT_EQ(user->isHeroModeUnlocked(), row.alreadyUnlocked || row.dialog);
        for (int i = 0; i < 3; ++i)
            step();
        EXPECT_EQ(state(), "ChapterDone");
    }
}

TEST_F(ChapterStatesTest, ALostLevelWithoutContinuesEndsTheChapterFailed)
{
    loseLevel(0, 500, 100);
    EXPECT_EQ(state(), "ChapterDone");
    EXPECT_FALSE(chapter->isSucceeded());
    EXPECT_TRUE(app.pushedScreens.empty());
}

// The dialog asked after a lost level: the first answer other than "no"
// spends exactly one continue and closes it; later answers spend nothing.
TEST_F(ChapterStatesTest, AnswersDoNotDrainContinuesOnePerDialog)
{
    const std::vector<std::vector<std::string>> answers = {{"ok"}, {"yes", "ok"}, {"ok", "ok", "yes"}};
    for (const std::vector<std::string>& answer : answers) {
        SCOPED_TRACE(answer.size());
        app.pushedScreens.clear();
        hud()->chapterCalls.clear();
        hud()->continuesShown.clear();
        loseLevel(2, 500, 100);
        ASSERT_EQ(state(), "CheckContinue");
        ASSERT_NE(lastPushed(), nullptr);
        for (const std::string& action : answer)
            lastPushed()->fireAction(action);
        EXPECT_EQ(manager->progress.continues, 1);
        EXPECT_EQ(manager->progress.score, 100) << "back to the level's starting score";
        EXPECT_EQ(hud()->chapterCalls, std::vector<std::string>{"rebuild scale"});
        EXPECT_EQ(hud()->continuesShown, std::vector<int>{1});
        step();  // the close delay; the next frame would make the level
        EXPECT_EQ(state(), "LevelStatuesThrowingCoins") << "the same level again";
        EXPECT_TRUE(chapter->isSucceeded());
        EXPECT_EQ(chapter->getCursorEntry(), "a");
    }
}

TEST_F(ChapterStatesTest, TheDialogNamesTheBookOnlyForAScoreThatEntersIt)
{
    for (const int lowest : {0, 1000}) {
        app.lowestHighScore = lowest;
        loseLevel(1, 500, 100);
        ASSERT_NE(lastPushed(), nullptr);
        EXPECT_EQ(lastPushed()->getName(), lowest <= 500 ? chapterstates::CheckContinueState::kHighScoreLayout
                                                          : chapterstates::CheckContinueState::kNoHighScoreLayout);
    }
}

TEST_F(ChapterStatesTest, GivingUpSignsTheBookAbandonsTheGameAndReturnsToTheTitle)
{
    loseLevel(2, 500, 100);
    ASSERT_EQ(state(), "CheckContinue");
    lastPushed()->fireAction("no");
    ASSERT_EQ(app.highScores.size(), 1u);
    EXPECT_EQ(app.highScores[0].score, 500);
    EXPECT_TRUE(app.highScores[0].untimed);
    EXPECT_EQ(title.calls, std::vector<std::string>{"reset scores"});
    EXPECT_EQ(manager->progress.continues, 2) << "no continue spent";
}

} // namespace

namespace {

// Bonus levels played through the chapter: the bonus entries of the list make
// the game's current bonus level, which runs under the HUD until it ends.
class ChapterBonusPlay : public ChapterStatesTest {
protected:
    ChapterBonusPlay()
    {
        ScriptedLevel::script() = ScriptedLevel::Script();
        ScriptedLevel::fillSlots(slots);
        for (const char* bonus : {"bonus1", "bonus2"}) {
            RefPtr<BonusLevelClass> bonusClass = new BonusLevelClass;
            bonusClass->buildingTierName = bonus;
            fixtureData->addItem(dataItemKey<BonusLevelClass>(bonus), bonusClass.get());
        }
        chapterClass->levelProgression = {"__bonus"};
    }
    ScriptedLevel* playing()
    {
        const std::vector<ScriptedLevel*>& live = ScriptedLevel::script().live;
        return live.empty() ? nullptr : live.back();
    }
};

TEST_F(ChapterBonusPlay, AWonBonusLevelCountsAndTheChapterGoesOnToItsOutro)
{
    ScriptedLevel::script().otherwise.afterSeconds = -1.0f;
    makeChapter();
    chapter->changeState(chapter->statuesThrowingCoinsState.get());
    step();
    ASSERT_EQ(state(), "LevelPlay");
    ASSERT_NE(playing(), nullptr);
    EXPECT_EQ(playing()->name, "bonus1");
    EXPECT_EQ(chapter->getCurrentLevel(), playing());
    EXPECT_EQ(hud()->chapterCalls, (std::vector<std::string>{"midas bonuslevelsucceeded off",
                                                             "midas bonuslevelfailed off", "begin"}));
    chapter->onMouseDown(3.0f, 4.0f, 1);
    chapter->skip();
    EXPECT_EQ(playing()->calls, (std::vector<std::string>{"startLevel", "mouseDown 1", "notifyState"}));

    const RefPtr<ScriptedLevel> level(playing());  // held past the chapter's release
    level->succeed();
    step();
    EXPECT_TRUE(level->destructed);
    EXPECT_EQ(hud()->chapterCalls.back(), "end");
    EXPECT_EQ(manager->currentBonusLevelName(), "bonus2") << "the bonus level counted";
    EXPECT_TRUE(chapter->isCursorAtEnd());
    EXPECT_EQ(state(), "LevelPostBuilding") << "a bonus level counts no coins";
    step();
    EXPECT_EQ(state(), "PostChapter");
}

TEST_F(ChapterBonusPlay, ALostBonusLevelIsPassedAndTheGamesBonusLevelStays)
{
    ScriptedLevel::script().otherwise.afterSeconds = -1.0f;
    makeChapter();
    chapter->changeState(chapter->levelPlayState.get());
    ASSERT_NE(playing(), nullptr);
    playing()->fail();
    step();
    EXPECT_TRUE(chapter->isSucceeded()) << "only a lost normal level fails the chapter";
    EXPECT_TRUE(chapter->isCursorAtEnd()) << "passed";
    EXPECT_EQ(stored(ChapterPersist::kCurrentLevel), VornhelmChapter::kEndName);
    EXPECT_EQ(manager->currentBonusLevelName(), "bonus1") << "offered again at the next bonus entry";
    EXPECT_EQ(state(), "LevelPostBuilding");
    step();
    EXPECT_EQ(state(), "PostChapter");
}

} // namespace

namespace {

// Whole chapters over scripted levels: "a" and "b" come from the chapter's
// own level set, each "__bonus" entry is the game's current bonus level. The
// chapter's state log is read back to follow the path it took.
class ChapterPlay : public ChapterStatesTest {
protected:
    using Strings = std::vector<std::string>;

    ChapterPlay()
    {
        ScriptedLevel::script() = ScriptedLevel::Script();
        ScriptedLevel::fillSlots(slots);
        chapterClass->privateLevels = new DataSet("__chapterclasslevelprivate/ch", false);
        for (const char* name : {"a", "b"}) {
            RefPtr<GameLevelClass> levelClass = new GameLevelClass;
            levelClass->levelName = name;
            chapterClass->privateLevels->addItem(dataItemKey<GameLevelClass>(name), levelClass.get());
        }
        for (const char* bonus : {"bonus1", "bonus2"}) {
            RefPtr<BonusLevelClass> bonusClass = new BonusLevelClass;
            bonusClass->buildingTierName = bonus;
            fixtureData->addItem(dataItemKey<BonusLevelClass>(bonus), bonusClass.get());
        }
        new VornhelmDebugManager(debugClass.get());
        getVornhelmDebugManager()->logging = true;
    }
    ~ChapterPlay() override
    {
        chapter = nullptr;
        releaseVornhelmDebugManager();
        chapterClass->privateLevels = nullptr;
    }

    // Starts the chapter at its intro with the log emptied.
    void startAtIntro(const char* saved = nullptr)
    {
        makeChapter(saved);
        engine().clearLog();
        chapter->changeState(chapter->preChapterState.get());
    }
    // Runs frames until `reached` answers true (at most 500 frames).
    bool runUntil(const std::function<bool()>& reached)
    {
        for (int frame = 0; frame < 500; ++frame) {
            if (reached())
                return true;
            step();
        }
        return reached();
    }
    // Runs frames until a dialog is pushed (answered: that dialog) or the
    // chapter is done (nullptr); fails the test when neither comes.
    GenericScreen* runUntilDialog()
    {
        const size_t shown = app.pushedScreens.size();
        if (!runUntil([&] { return app.pushedScreens.size() > shown || chapter->isDone(); }))
            ADD_FAILURE() << "the chapter stalls in " << state();
        return app.pushedScreens.size() > shown ? lastPushed() : nullptr;
    }
    // The states the chapter entered since the log was emptied.
    Strings statesEntered()
    {
        Strings states;
        std::istringstream log(engine().getLog());
        const std::string prefix = "STATE chapter ch: ";
        for (std::string line; std::getline(log, line);)
            if (line.rfind(prefix, 0) == 0)
                states.push_back(line.substr(prefix.size()));
        return states;
    }
    ScriptedLevel* playing()
    {
        const std::vector<ScriptedLevel*>& live = ScriptedLevel::script().live;
        return live.empty() ? nullptr : live.back();
    }
    const Strings& made() { return ScriptedLevel::script().made; }

    RefPtr<VornhelmDebugManagerClass> debugClass = new VornhelmDebugManagerClass;
};

TEST_F(ChapterPlay, ALevelABonusLevelAndALevelArePlayedInTurnWithTheBuildingPhaseAfterNormalLevels)
{
    startAtIntro();
    GenericScreen* outro = runUntilDialog();
    ASSERT_NE(outro, nullptr);
    EXPECT_EQ(outro->getName(), "outro.xml");
    outro->fireAction("ok");
    EXPECT_EQ(runUntilDialog(), nullptr);

    EXPECT_TRUE(chapter->isSucceeded());
    EXPECT_EQ(made(), (Strings{"a", "bonus:bonus1", "b"}));
    EXPECT_TRUE(ScriptedLevel::script().live.empty()) << "every level let go once played";
    const Strings level = {"LevelStatuesThrowingCoins", "LevelPlay"};
    Strings expected = {"PreChapter"};
    for (const Strings& after : {Strings{"LevelBuilding", "LevelPostBuilding"}, Strings{"LevelPostBuilding"},
                                 Strings{"LevelBuilding", "LevelPostBuilding"}}) {
        expected.insert(expected.end(), level.begin(), level.end());
        expected.insert(expected.end(), after.begin(), after.end());
    }
    expected.insert(expected.end(), {"PostChapter", "CheckHeroModeUnlock", "ChapterDone"});
    EXPECT_EQ(statesEntered(), expected);
    EXPECT_EQ(stored(ChapterPersist::kCurrentLevel), VornhelmChapter::kEndName);
    EXPECT_EQ(manager->currentBonusLevelName(), "bonus2") << "the bonus level counted";
    const Strings& hudCalls = hud()->chapterCalls;
    EXPECT_EQ(std::count(hudCalls.begin(), hudCalls.end(), "begin"), 3);
    EXPECT_EQ(std::count(hudCalls.begin(), hudCalls.end(), "end"), 3);
}

// A saved place is where the chapter goes on; the levels before it are not
// played again.
TEST_F(ChapterPlay, AChapterResumesAtItsSavedLevel)
{
    struct Row {
        const char* saved;
        Strings played;
    };
    for (const Row& row : {Row{"b", {"b"}}, Row{"__bonus/0", {"bonus:bonus1", "b"}}, Row{"a", {"a", "bonus:bonus1", "b"}}}) {
        SCOPED_TRACE(row.saved);
        ScriptedLevel::script().made.clear();
        manager->bonusCursor = 0;
        startAtIntro(row.saved);
        GenericScreen* outro = runUntilDialog();
        ASSERT_NE(outro, nullptr);
        outro->fireAction("ok");
        EXPECT_EQ(runUntilDialog(), nullptr);
        EXPECT_EQ(made(), row.played);
        EXPECT_TRUE(chapter->isSucceeded());
    }
}

// The dialog's "yes" and "ok" spend one continue between them; the lost level
// (the cursor stays on it) is made again and starts from the score the lost
// one started with.
TEST_F(ChapterPlay, ALostLevelWithAContinueIsMadeAgainFromItsStartingScore)
{
    ScriptedLevel::script().otherwise.afterSeconds = -1.0f;
    manager->progress.continues = 2;
    manager->progress.score = 100;
    startAtIntro();
    ASSERT_TRUE(runUntil([&] { return playing() != nullptr; }));
    ScriptedLevel* first = playing();
    EXPECT_EQ(state(), "LevelPlay");
    EXPECT_EQ(chapter->levelStartScore, 100);
    manager->progress.score = 340;
    first->fail();

    GenericScreen* dialog = runUntilDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(state(), "CheckContinue");
    EXPECT_EQ(stored(ChapterPersist::kCurrentLevel), "a") << "a lost level keeps its place";
    dialog->fireAction("yes");
    dialog->fireAction("ok");
    EXPECT_EQ(manager->progress.continues, 1);
    EXPECT_EQ(manager->progress.score, 100);

    ASSERT_TRUE(runUntil([&] { return made().size() == 2; }));
    EXPECT_EQ(made(), (Strings{"a", "a"}));
    EXPECT_EQ(ScriptedLevel::script().live.size(), 1u) << "the lost level was let go";
    EXPECT_EQ(state(), "LevelPlay");
    EXPECT_EQ(chapter->levelStartScore, 100);
    const Strings lost = {"LevelStatuesThrowingCoins", "LevelPlay", "LevelPostBuilding", "CheckContinue",
                          "LevelStatuesThrowingCoins", "LevelPlay"};
    Strings expected = {"PreChapter"};
    expected.insert(expected.end(), lost.begin(), lost.end());
    EXPECT_EQ(statesEntered(), expected);
}

// Points that set off before the chapter wrote the record and landed while
// its level played belong to what came before that level: the record took
// them, but the continue after the lost level set the score back to the
// level's start without them, and the next booking lost them.
TEST_F(ChapterPlay, RegressionALostLevelTookBackPointsThatLandedLateInIt)
{
    ScriptedLevel::script().otherwise.afterSeconds = -1.0f;
    manager->progress.continues = 2;
    manager->progress.score = 100;
    RefPtr<SplatFactory::SplatDefinition> late = new SplatFactory::SplatDefinition;
    late->lifeTime = {30.0f, 30.0f};
    manager->splats->addDefinition("late", late.get());
    manager->fireEvents("late", {400.0f, 300.0f}, 500, "");
    startAtIntro();  // the new chapter writes the record
    ASSERT_TRUE(runUntil([&] { return playing() != nullptr; }));
    ScriptedLevel* first = playing();
    ASSERT_EQ(chapter->levelStartScore, 100);
    manager->addScore(240);  // the level's own points
    for (int frame = 0; frame < 40; ++frame) {
        engine::UpdateContext context;
        context.timeStep = 1.0f;
        manager->splats->update(&context);
    }
    ASSERT_EQ(manager->progress.score, 840) << "the splat landed";
    ASSERT_EQ(manager->getPersistKey()->getInt("score", -1), 600);
    first->fail();

    GenericScreen* dialog = runUntilDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->fireAction("yes");
    dialog->fireAction("ok");
    EXPECT_EQ(manager->progress.score, 600) << "the level's start and the points that landed in it";
    ASSERT_TRUE(runUntil([&] { return made().size() == 2; }));
    EXPECT_EQ(chapter->levelStartScore, 600);
}

TEST_F(ChapterPlay, ALostLevelWithoutContinuesFailsTheChapterWithoutHeroMode)
{
    ScriptedLevel::script().byName["a"].succeeds = false;
    chapterClass->unlockHeroMode = true;
    manager->progress.continues = 0;
    startAtIntro();
    EXPECT_EQ(runUntilDialog(), nullptr);
    EXPECT_EQ(statesEntered(),
              (Strings{"PreChapter", "LevelStatuesThrowingCoins", "LevelPlay", "LevelPostBuilding", "ChapterDone"}));
    EXPECT_FALSE(chapter->isSucceeded());
    EXPECT_EQ(made(), Strings{"a"});
    EXPECT_FALSE(user->isHeroModeUnlocked());
    EXPECT_EQ(stored(ChapterPersist::kCurrentLevel), "a");
}

// Before a normal level and before a bonus level alike the chapter waits for
// the HUD's coin scale to come to rest; without a building no statue throws
// coins, so nothing else is waited for.
TEST_F(ChapterPlay, TheNextLevelWaitsForTheCoinScaleToRest)
{
    for (const char* saved : {"a", "__bonus/0"}) {
        SCOPED_TRACE(saved);
        ScriptedLevel::script().made.clear();
        hud()->chapterCalls.clear();
        makeChapter(saved);
        hud()->coinScaleBusy = true;
        chapter->changeState(chapter->statuesThrowingCoinsState.get());
        for (int frame = 0; frame < 5; ++frame)
            step();
        EXPECT_EQ(state(), "LevelStatuesThrowingCoins");
        EXPECT_TRUE(made().empty());
        EXPECT_EQ(hud()->chapterCalls, (Strings{"midas bonuslevelsucceeded off", "midas bonuslevelfailed off"}));
        hud()->coinScaleBusy = false;
        step();
        EXPECT_EQ(state(), "LevelPlay");
        EXPECT_EQ(made().size(), 1u);
    }
}

// A level being played: its prohibited tooltips are the chapter's, its
// screen shows the build and the list entry, its scene item hangs under the
// chapter's; when it ends the HUD lets go of it and it destructs itself.
TEST_F(ChapterPlay, ThePlayedLevelIsShownUnderTheChapterAndTellsItsTooltips)
{
    write("level.xml", "<screen><text name='dbgbuild' string='-' font='fonts/f.xml'/>"
                       "<text name='dbglevelname' string='-' font='fonts/f.xml'/></screen>");
    ScriptedLevel::Outcome& outcome = ScriptedLevel::script().otherwise;
    outcome.afterSeconds = -1.0f;
    outcome.prohibitedTooltips = {"potclick", "frenzy"};
    outcome.screenLayout = "level.xml";
    app.versionText = "build 7";
    chapter = nullptr;
    makeChapter("b");
    chapter->prohibitedTooltips = {"stale"};
    chapter->changeState(chapter->levelPlayState.get());
    ScriptedLevel* level = playing();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->screen, nullptr);

    EXPECT_EQ(chapter->prohibitedTooltips, (std::set<std::string>{"frenzy", "potclick"}));
    TextItem* build = level->screen->findTextItem("dbgbuild");
    TextItem* entry = level->screen->findTextItem("dbglevelname");
    ASSERT_TRUE(build && entry);
    EXPECT_EQ(build->getString(), "build 7");
    EXPECT_EQ(entry->getString(), "b");
    EXPECT_EQ(level->getSceneItem()->getParent(), chapter->getSceneItem());
    EXPECT_EQ(hud()->chapterCalls.back(), "begin");
    EXPECT_EQ(level->calls, Strings{"startLevel"});
    EXPECT_EQ(level->host, static_cast<ILevelHost*>(chapter.get()));

    RefPtr<ScriptedLevel> held(level);
    level->succeed();
    step();
    const Strings& hudCalls = hud()->chapterCalls;
    EXPECT_EQ(std::count(hudCalls.begin(), hudCalls.end(), "end"), 1);
    EXPECT_EQ(level->calls.back(), "selfDestruct");
    EXPECT_EQ(chapter->getCurrentLevel(), nullptr);
}

TEST_F(ChapterPlay, TheIntroBooksTheChaptersAutomaticStatisticsIntoTheChapterAndTheGame)
{
    auto* statsClass = dynamic_cast<GameStatsClass*>(fixtureData->findItem(dataItemKey<GameStatsClass>("std")));
    ASSERT_NE(statsClass, nullptr);
    statsClass->statTypes = {{"chaptersstarted", StatType::Accumulate}, {"journalpages", StatType::Max}};
    ASSERT_TRUE(manager->gameStats);
    manager->gameStats->load();
    chapterClass->autoStats = {{"chaptersstarted", 1.0f}, {"journalpages", 4.0f}};
    makeChapter();
    ASSERT_TRUE(chapter->stats);
    chapter->changeState(chapter->preChapterState.get());
    for (const auto& [name, value] : chapterClass->autoStats) {
        SCOPED_TRACE(name);
        EXPECT_EQ(chapter->stats->getStat(name), value);
        EXPECT_EQ(manager->gameStats->getStat(name), value);
    }
}

// A chapter with a building: the keep's wall (copper) and roof (silver), and
// a statue tier in two variants whose statue throws 4 coins at 2 a second.
class ChapterBuilding : public ChapterPlay {
protected:
    ChapterBuilding()
    {
        write("bb.xml", "<screen name='bb'><group name='mainoffset'>"
                        "<rect name='wall' bounds='0, 0, 10, 10' color='1, 1, 1'/>"
                        "<rect name='roof' bounds='0, 0, 10, 10' color='1, 1, 1'/>"
                        "<rect name='statuebounds' bounds='300, 400, 320, 440' color='1, 1, 1'/>"
                        "</group><group name='compositeattach'/></screen>");
        buildingClass = new VornhelmBuildingClass;
        buildingClass->layout = "bb.xml";
        buildingClass->preRankDelay = 0.2f;
        buildingClass->postRankDelay = 0.2f;
        buildingClass->bonusTiers = {"statue"};
        RefPtr<VornhelmBuildingTierClass> keep = new VornhelmBuildingTierClass;
        keep->fullName = "bb:keep";
        for (const char* rank : {"copper", "silver"}) {
            RefPtr<VornhelmBuildingTierRankClass> rankClass = new VornhelmBuildingTierRankClass;
            rankClass->rankTime = 0.5f;
            RefPtr<VornhelmBuildingComponentDesc> piece = new VornhelmBuildingComponentDesc;
            piece->componentName = std::string(rank) == "copper" ? "wall" : "roof";
            piece->persist = true;
            piece->killTime.value = VornhelmBuilding::kSettleTime;
            rankClass->components.push_back(piece);
            rankClass->mainComponents.insert(piece->componentName);
            keep->ranks[rank] = rankClass;
        }
        buildingClass->tiers["keep"] = keep;
        for (const char* variant : {"statue_0", "statue_1"}) {
            RefPtr<VornhelmBuildingTierClass> statue = new VornhelmBuildingTierClass;
            statue->bonusCoins = 4;
            statue->coinsPerSecond = 2.0f;
            statue->boundsComponent = "statuebounds";
            buildingClass->tiers[variant] = statue;
        }
        fixtureData->addItem(dataItemKey<VornhelmBuildingClass>("bb"), buildingClass.get());
        slots.fill<VornhelmBuildingClass>(&makeVornhelmBuilding);
        chapterClass->buildingScript = "bb";
        ScriptedLevel::script().byName["a"].fundTier = "keep";
        ScriptedLevel::script().byName["a"].fundRank = "copper";
        ScriptedLevel::script().byName["bonus1"].fundTier = "statue";
        ScriptedLevel::script().byName["b"].fundTier = "keep";
        ScriptedLevel::script().byName["b"].fundRank = "silver";
    }
    // The states of the chapter and its building entered since the log was
    // emptied, the building's marked with "building ".
    Strings statesEntered()
    {
        Strings states;
        std::istringstream log(engine().getLog());
        for (std::string line; std::getline(log, line);)
            for (const std::string prefix : {"STATE chapter ch: ", "STATE building: "})
                if (line.rfind(prefix, 0) == 0)
                    states.push_back((prefix[6] == 'b' ? "building " : "") + line.substr(prefix.size()));
        return states;
    }
    int played(const std::string& sound)
    {
        return static_cast<int>(std::count(app.playedSounds.begin(), app.playedSounds.end(), sound));
    }

    RefPtr<VornhelmBuildingClass> buildingClass;
};

TEST_F(ChapterBuilding, TheBuildingPlaysEachFundedTierAndTheBonusStatueThrowsBeforeTheNextLevel)
{
    makeChapter();
    chapter->finishLoading();
    VornhelmBuilding* building = chapter->getBuilding();
    ASSERT_NE(building, nullptr);
    engine().clearLog();
    chapter->changeState(chapter->preChapterState.get());
    GenericScreen* outro = runUntilDialog();
    ASSERT_NE(outro, nullptr);
    outro->fireAction("ok");
    EXPECT_EQ(runUntilDialog(), nullptr);

    const Strings funding = {"LevelBuilding", "building Pre Fundage Delay", "building Rank State",
                             "building Post Fundage Delay", "building Building Tier Done", "LevelPostBuilding"};
    const Strings throwing = {"LevelStatuesThrowingCoins", "building ThrowingCoins", "building Building Hidden",
                              "LevelPlay"};
    Strings expected = {"PreChapter"};
    expected.insert(expected.end(), throwing.begin(), throwing.end());
    expected.insert(expected.end(), funding.begin(), funding.end());
    // No statue coins before a bonus level; its start puts the done tier away.
    expected.insert(expected.end(),
                    {"LevelStatuesThrowingCoins", "LevelPlay", "building Building Hidden", "LevelPostBuilding"});
    expected.insert(expected.end(), throwing.begin(), throwing.end());
    expected.insert(expected.end(), funding.begin(), funding.end());
    expected.insert(expected.end(), {"PostChapter", "CheckHeroModeUnlock", "ChapterDone"});
    EXPECT_EQ(statesEntered(), expected);

    // The won bonus level raised the first statue variant; it threw its four
    // coins before level b.
    EXPECT_EQ(building->raisedStatues, std::set<std::string>{"statue_0"});
    EXPECT_EQ(played("bonusstatuecoin"), 4);
    // Both funded ranks' pieces stand and are kept.
    EXPECT_EQ(building->pieces, (std::map<std::string, std::string>{{"roof", "1.000000"}, {"wall", "1.000000"}}));
    EXPECT_FLOAT_EQ(building->findItem("roof")->getAlpha(), 1.0f);
}

TEST_F(ChapterBuilding, SkippingTheBuildingPhaseHurriesTheTier)
{
    makeChapter();
    chapter->finishLoading();
    chapter->resetBuilding();
    chapter->setBuildingTier("keep");
    chapter->fundBuildingTier("silver");
    chapter->changeState(chapter->levelBuildingState.get());
    step();
    EXPECT_EQ(state(), "LevelBuilding");
    chapter->skip();
    EXPECT_TRUE(chapter->getBuilding()->isHurried());
    for (int i = 0; i < 5 && state() == "LevelBuilding"; ++i)
        step();
    EXPECT_EQ(state(), "LevelPostBuilding");
}

// A building no level has reset has no tier under way: the chapter does
// not wait for one.
TEST_F(ChapterBuilding, ABuildingWithoutAStateDoesNotHoldTheChapter)
{
    makeChapter();
    chapter->finishLoading();
    ASSERT_EQ(chapter->getBuilding()->getCurrentState(), nullptr);
    chapter->changeState(chapter->levelBuildingState.get());
    step();
    EXPECT_EQ(state(), "LevelPostBuilding");
}

// A won level's end books the score before all its points are in: a
// time-bonus star that lands on a full meter pays while the building is
// funded. The stored game lacked those points until the next level's end, so
// a quit after the building phase lost them. A lost attempt's points are
// still not booked: a continue sets the score back.
TEST_F(ChapterBuilding, RegressionPointsThatCameInWhileTheBuildingWasFundedWereNotSaved)
{
    auto storedScore = [] {
        KeyRef stored(testsupport::TempStore::openUserKey("V\\G\\game"));
        return stored ? stored->getInt("score", -1) : -1;
    };
    makeChapter();
    chapter->finishLoading();
    manager->progress.score = 8850;
    manager->saveProgress();  // the level's end
    chapter->lastLevelSucceeded = true;
    manager->addScore(100);  // the star lands
    chapter->changeState(chapter->levelBuildingState.get());
    step();
    ASSERT_EQ(state(), "LevelPostBuilding");
    EXPECT_EQ(storedScore(), 8950);

    loseLevel(1, 9400, 8950);
    ASSERT_EQ(state(), "CheckContinue");
    EXPECT_EQ(storedScore(), 8950);
}

// The idle building behind a fully shown board is drawn once into the
// snapshot and hidden; anything else brings the live building back.
TEST_F(ChapterBuilding, TheSnapshotStandsInForTheIdleBuildingBehindAFullBoard)
{
    makeChapter();
    chapter->finishLoading();
    VornhelmBuilding* building = chapter->getBuilding();
    ASSERT_NE(building, nullptr);
    ASSERT_TRUE(chapter->snapshotImage);
    chapter->resetBuilding();
    ScriptedLevel::script().byName["a"].afterSeconds = -1.0f;
    chapter->changeState(chapter->levelPlayState.get());
    ScriptedLevel* level = playing();
    ASSERT_NE(level, nullptr);
    level->boardFade = 0.5f;
    chapter->update(0.0f);
    EXPECT_FALSE(chapter->snapshotActive);
    level->boardFade = 1.0f;
    chapter->update(0.0f);
    EXPECT_TRUE(chapter->snapshotActive);
    EXPECT_FALSE(building->isVisible());
    EXPECT_FALSE(chapter->snapshotImage->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    // The debug toggle flips the snapshot while it stands in.
    chapter->toggleBuildingVisible();
    EXPECT_TRUE(chapter->snapshotImage->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    chapter->toggleBuildingVisible();
    // The building leaves its rest: live again.
    building->getCurrentState()->begin();
    chapter->update(0.0f);
    EXPECT_FALSE(chapter->snapshotActive);
    EXPECT_TRUE(building->isVisible());
    EXPECT_TRUE(chapter->snapshotImage->getMaskFlags() & engine::Component::FLAG_VISIBLE);
}

// The snapshot is the building on a clear surface: drawn opaque, its clear
// pixels covered the sky behind the level in black.
TEST_F(ChapterBuilding, RegressionTheBuildingsSnapshotCoveredTheSkyInBlack)
{
    makeChapter();
    chapter->finishLoading();
    ASSERT_TRUE(chapter->snapshotSurface);
    EXPECT_EQ(chapter->snapshotSurface->getAlphaMode(), engine::ALPHA_BLEND);
}

} // namespace
