// The normal level as an object: made from its class, started under a host
// with its board placed in the level screen, bound to the HUD, framed (music,
// fades, the background cut-out), routing the mouse only on the land, and
// taken apart without leaving its cells or its private data behind.
#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSetStack.h"
#include "source/data/MessageMap.h"
#include "source/data/VSpanClass.h"
#include "source/data/VSpanInstance.h"
#include "source/game/gamelevel/GameLevelStates.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/game/BoardScenario.h"
#include "tests/support/game/StubCell.h"
#include "tests/support/game/StubCellClasses.h"
#include "tests/support/game/StubPot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace leveltest {
namespace {

// Levels of the scenario's class "l1a" (the class's own fade and warm-up
// times) over a board of three stub pots in one span, each made by the test.
class GameLevelTest : public testsupport::BoardScenario {
protected:
    // The class is named "l1a", which is the name the state log lines carry, as in "STATE level
    // l1a: Init". Its fade and warm-up times are copied from a default-constructed GameLevelClass.
    // The span class is registered under "three" and the layout entry refers to it by that key.
    GameLevelTest()
    {
        const GameLevelClass defaults;
        levelClass->levelName = "l1a";
        levelClass->fadeTime = defaults.fadeTime;
        levelClass->warmupTime = defaults.warmupTime;
        RefPtr<VSpanClass> span = new VSpanClass;
        span->pots.resize(3);
        scenarioBoard->vspanClasses["three"] = span;
        RefPtr<VSpanInstance> entry = new VSpanInstance;
        entry->spanClass = "three";
        // The single span sits at the origin, which is where the click test later looks up a pot
        // with getPotAt({0, 0}).
        entry->pos = {0, 0};
        scenarioBoard->layout.push_back(entry);
    }
    // makeLevel, then attachHud with the fixture's HUD (the real one unless
    // the test records) and startLevel without a host.
    RefPtr<GameLevel> startedLevel()
    {
        RefPtr<GameLevel> made = makeLevel();
        // activeHud() is read at this call, so a test that records the HUD must call recordHud()
        // and set the HUD's fields before startedLevel.
        made->attachHud(activeHud());
        made->startLevel(nullptr);
        return made;
    }
};

// A state that records the input the level passes on.
class RecordingState : public GameLevel::LevelState {
public:
    const char* getName() const override { return "Recording"; }
    // Each handler appends one line such as "down 1", "move" or "wheel 240", so the routing test
    // can compare the order and the arguments that arrived.
    void onMouseDown(const engine::Vector2<int>&, int button) override { calls.push_back("down " + std::to_string(button)); }
    void onMouseMove(const engine::Vector2<int>&) override { calls.push_back("move"); }
    void onMouseWheel(const engine::Vector2<int>&, int delta) override { calls.push_back("wheel " + std::to_string(delta)); }
    std::vector<std::string> calls;
};

// Checks the interface views of one object: asNormalLevel yields this same object, asGameLevel
// leads back to the same IGameLevel pointer, and the scene-object view shares the level's scene
// item.
TEST_F(GameLevelTest, ANormalLevelConvertsToItselfAndNeverToABonusLevel)
{
    RefPtr<GameLevel> level = makeLevel();
    ASSERT_TRUE(level);
    IGameLevel* asGame = level.get();
    EXPECT_TRUE(asGame->isNormalLevel());
    EXPECT_EQ(asGame->asBonusLevel(), nullptr);
    // ASSERT rather than EXPECT, so the next line never dereferences a null asNormalLevel().
    ASSERT_EQ(asGame->asNormalLevel(), static_cast<INormalGameLevel*>(level.get()));
    EXPECT_EQ(asGame->asNormalLevel()->asGameLevel(), asGame);
    EXPECT_EQ(asGame->asSceneObject()->getSceneItem(), level->getSceneItem());
}

TEST_F(GameLevelTest, StartPlacesTheBoardInTheLevelScreenAndEntersTheIntro)
{
    // The log is cleared first, so the Init and Intro lines found below can only come from this
    // start.
    engine().clearLog();
    RefPtr<GameLevel> level = startedLevel();
    EXPECT_TRUE(engine().logContains("STATE level l1a: Init\n"));
    EXPECT_TRUE(engine().logContains("STATE level l1a: Intro\n"));
    EXPECT_EQ(level->getCurrentState(), level->introState.get());

    GenericScreen* screen = level->getLevelScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->getParent(), level->getSceneItem());
    Gameboard* board = level->getBoard();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->getLevel(), static_cast<INormalGameLevel*>(level.get()));
    // Each board layer index is paired with the level-screen group that must become its parent;
    // layers 1 and 2 both go to "boardcells".
    const std::vector<std::pair<int, const char*>> placed = {
        {0, "boardattach"}, {1, "boardcells"}, {2, "boardcells"}, {3, "boardsidepaths"}, {4, "boardpaths"},
        {5, "boardcelltops"}};
    // Every group is asserted to exist first, because a missing group returns null and could then
    // compare equal to a layer that has no parent at all.
    for (const auto& [layer, group] : placed)
        ASSERT_TRUE(screen->findGroup(group, false)) << group;
    for (const auto& [layer, group] : placed)
        EXPECT_EQ(board->getLayer(layer)->getSceneItem()->getParent(), screen->findGroup(group, false)) << layer;
    ASSERT_TRUE(level->findScreenItem("boardbacking"));
    EXPECT_EQ(level->findScreenItem("boardbacking")->getParent(), board->getBackingContainer());
    ASSERT_TRUE(level->findScreenItem("frenzybacking"));
    ASSERT_TRUE(level->findScreenItem("normalbacking"));
    // Right after start, the frenzy backing is shown, the normal backing is hidden and the board
    // fade sits at 0.
    EXPECT_TRUE(level->findScreenItem("frenzybacking")->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    EXPECT_FALSE(level->findScreenItem("normalbacking")->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    EXPECT_EQ(level->getBoardFade(), 0.0f);
    EXPECT_TRUE(level->getPathLengthMeter());
    EXPECT_TRUE(level->specialPool);
}

TEST_F(GameLevelTest, AMissingBoardIsFatalWithItsNameAndWhereItWasMissed)
{
    // The id "nosuch" has no board, so startLevel must report a fatal error naming it.
    levelClass->boardId = "nosuch";
    RefPtr<GameLevel> level = makeLevel();
    const std::string error = testsupport::errorOf([&] { level->startLevel(nullptr); });
    EXPECT_NE(error.find("CANNOT FIND GAMEBOARD \"nosuch\", checked internal boards in level and global boards"),
              std::string::npos)
        << error;
    // The message also carries the reporting file and line number, so this check breaks if that
    // report moves within GameLevel.
    EXPECT_NE(error.find("source/game/gamelevel/GameLevel(310)"), std::string::npos) << error;
}

// Before startLevel the level has no screen, so setBoardFade(1) is dropped and the fade reads 0;
// after start, the same call takes effect.
TEST_F(GameLevelTest, TheBoardFadeIsZeroUntilTheLevelHasItsScreen)
{
    RefPtr<GameLevel> level = makeLevel();
    level->setBoardFade(1.0f);
    EXPECT_EQ(level->getBoardFade(), 0.0f);
    level->startLevel(nullptr);
    level->setBoardFade(0.5f);
    EXPECT_EQ(level->getBoardFade(), 0.5f);
}

// The fade moves 1/fadeTime per second, here 0.5. Toward 1, a 0.5 s frame reaches 0.25. A 5 s
// frame would overshoot but stops at 1. Toward 0, a 1 s frame reaches 0.5. The listener therefore
// sees 0.25, 1, 0.5.
TEST_F(GameLevelTest, TheBoardFadeMovesToItsTargetAtTheFadeTime)
{
    levelClass->fadeTime = 2.0f;
    RefPtr<GameLevel> level = startedLevel();
    // Records every emitted fade value in order of emission.
    struct Listener : sigslot::HasSlots {
        void onFade(IGameLevel*, float fade) { fades.push_back(fade); }
        std::vector<float> fades;
    } listener;
    level->boardFadeChanged.connect(&listener, &Listener::onFade);
    level->setBoardFadeTarget(1.0f);
    level->update(0.5f);
    level->update(5.0f);
    level->setBoardFadeTarget(0.0f);
    level->update(1.0f);
    EXPECT_EQ(listener.fades, (std::vector<float>{0.25f, 1.0f, 0.5f}));
    // The fade is stuck halfway toward its target 0, so the level does not count as faded in.
    EXPECT_FALSE(level->isFadedIn());
}

// A class without a fade time divided a frame of no time by zero: the fade
// became NaN and never reached its target.
TEST_F(GameLevelTest, WithoutAFadeTimeTheBoardFadesAtOnceEvenInAFrameOfNoTime)
{
    // With no fade time the fade must jump straight to its target. This is checked upward in a
    // zero-length frame and downward in a normal one.
    levelClass->fadeTime = 0.0f;
    RefPtr<GameLevel> level = startedLevel();
    level->setBoardFadeTarget(1.0f);
    level->update(0.0f);
    EXPECT_EQ(level->getBoardFade(), 1.0f);
    level->setBoardFadeTarget(0.0f);
    level->update(0.02f);
    EXPECT_EQ(level->getBoardFade(), 0.0f);
}

// The song is set once the summed frame time reaches the delay, and only once. With delay 0.5:
// 0.25 gives nothing, then plus 0.3 is 0.55, which sets it. A further 1.0 adds no second call.
// With delay 0, the first update sets it.
TEST_F(GameLevelTest, TheLevelMusicStartsWhenItsDelayRunsOut)
{
    struct Case {
        float delay;
        std::vector<float> frames;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {0.0f, {0.01f}, {"set levelsong"}},
        {0.5f, {0.25f}, {}},
        {0.5f, {0.25f, 0.3f}, {"set levelsong"}},
        {0.5f, {0.25f, 0.3f, 1.0f}, {"set levelsong"}},
    };
    levelClass->music = "levelsong";
    for (const Case& c : cases) {
        levelClass->musicDelay = c.delay;
        // app is shared by all cases, so its log is cleared for each one. The level from the
        // previous case is released when its loop iteration ends.
        app.musicCalls.clear();
        RefPtr<GameLevel> level = startedLevel();
        // Starting alone never sets the song, even with no delay; only update does.
        EXPECT_TRUE(app.musicCalls.empty());
        for (float dt : c.frames)
            level->update(dt);
        EXPECT_EQ(app.musicCalls, c.expected) << c.delay << " after " << c.frames.size();
    }
}

// A level counts as timed only when it has a level time and the HUD has a timer. An untimed class
// with a timer gives false, 30 s with a timer gives true, and 30 s without a timer gives false.
TEST_F(GameLevelTest, AnUntimedLevelIsNeverTimed)
{
    // The HUD is recorded first, so hud.hasTimer is the flag the started level reads.
    recordHud();
    struct Case {
        float levelTime;
        bool hudHasTimer;
        bool timed;
    };
    for (const Case& c : {Case{GameLevelClass::kUntimed, true, false}, Case{30.0f, true, true},
                          Case{30.0f, false, false}}) {
        levelClass->levelTime = c.levelTime;
        hud.hasTimer = c.hudHasTimer;
        RefPtr<GameLevel> level = startedLevel();
        EXPECT_EQ(level->isTimed(), c.timed) << c.levelTime << " " << c.hudHasTimer;
    }
}

// Input is dropped when there is no scene and when the camera is on "sky". Only once the camera is
// on "land" do all three events reach the state.
TEST_F(GameLevelTest, TheMouseReachesTheStateOnlyWhileTheCameraRestsOnTheLand)
{
    RefPtr<GameLevel> level = makeLevel();
    RecordingState recording;
    // recording lives on the stack and is destroyed before level, so the test switches the level
    // to nullptr at its end. That keeps the level from holding a pointer to a destroyed state.
    level->changeState(&recording);
    auto press = [&] {
        level->onMouseDown({5, 5}, 1);
        level->onMouseMove({6, 6});
        level->onMouseWheel({6, 6}, 240);
    };
    press();  // no scene: nowhere to rest
    VornhelmScene* shown = addScene();
    shown->jumpToRegion("sky");
    press();
    EXPECT_TRUE(recording.calls.empty());
    shown->jumpToRegion("land");
    press();
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"down 1", "move", "wheel 240"}));
    level->changeState(nullptr);
}

// In play the camera stands on the land, whose layers lie a region below
// the sky: a click at a point of the screen reaches the pot shown there.
TEST_F(GameLevelTest, AClickWithTheCameraOnTheLandReachesThePotUnderIt)
{
    // The background layer is moved to the land region's position and the level screen is hung
    // under it, so a screen point passes through that offset before reaching the board.
    VornhelmScene* shown = addScene();
    shown->jumpToRegion("land");
    auto* layer = dynamic_cast<engine::Container*>(shown->getLayer("background"));
    ASSERT_TRUE(layer);
    // A layer of the land, as the game's scene places it.
    layer->setPosition(shown->getRegionPosition("land"));
    RefPtr<GameLevel> level = startedLevel();
    layer->addChild(level->getLevelScreen());
    Gameboard* board = level->getBoard();
    ASSERT_TRUE(board);
    auto* target = dynamic_cast<testsupport::StubPot*>(board->getPotAt({0.0f, 0.0f}));
    ASSERT_TRUE(target);
    // In the play state, the click is passed on to the board.
    level->changeState(level->playState.get());
    // "boardcells", the pots' origin, stands at 10,20 of the level screen.
    level->onMouseDown({10, 20}, 1);
    // The pot at the origin records exactly one click.
    EXPECT_EQ(target->clicks, std::vector<bool>{true});
    // The screen is taken off the scene's layer before the level is released.
    layer->removeChild(level->getLevelScreen());
}

// The background's exclude rect is set only at a fade of exactly 1, from boardBounds truncated to
// ints: {100.5, 50, 300, 250.9} becomes (100, 50, 300, 250). Dropping below 1 clears the rect, and
// so does destroying the level at full fade.
TEST_F(GameLevelTest, TheBackgroundLosesTheBoardAreaOnlyAtFullFade)
{
    addScene();
    engine::Component* background = scene->getLayer("background");
    ASSERT_TRUE(background);
    RefPtr<GameLevel> level = startedLevel();
    level->boardBounds = {100.5f, 50.0f, 300.0f, 250.9f};
    const engine::Rect<int> cut(100, 50, 300, 250);
    for (float fade : {0.0f, 0.5f, 0.99f}) {
        level->setBoardFade(fade);
        EXPECT_TRUE(background->getExcludeRect().isEmpty()) << fade;
    }
    level->setBoardFade(1.0f);
    EXPECT_EQ(background->getExcludeRect(), cut);
    level->setBoardFade(0.5f);
    EXPECT_TRUE(background->getExcludeRect().isEmpty());
    level->setBoardFade(1.0f);
    // This releases the test's reference to the level, after which the background must no longer
    // hold the cut.
    level = nullptr;
    EXPECT_TRUE(background->getExcludeRect().isEmpty());
}

// A negative coin count reaches the HUD as a goal of 0. The chest is turned off once, the jackpot
// 3 is shown with false, and the timer starts once with 45 s and step 0.25. The HUD's frenzy
// signals then drive the state until detachHud disconnects them.
TEST_F(GameLevelTest, AttachingTheHudBindsGoalJackpotTimerAndFrenzyMeter)
{
    recordHud();
    levelClass->coinsToComplete = -5;
    levelClass->jackpotTarget = 3;
    levelClass->useJackpotChest = false;
    levelClass->levelTime = 45.0f;
    levelClass->bonusTimeBonusStarPct = 0.25f;
    hud.hasTimer = true;
    RefPtr<GameLevel> level = startedLevel();
    EXPECT_EQ(hud.coinGoal, 0);
    EXPECT_EQ(hud.chestEnabled, std::vector<bool>{false});
    EXPECT_EQ(hud.jackpotShown, (std::vector<std::pair<int, bool>>{{3, false}}));
    ASSERT_EQ(hud.timerStarts.size(), 1u);
    EXPECT_EQ(hud.timerStarts[0].levelTime, 45.0f);
    EXPECT_EQ(hud.timerStarts[0].bonusStep, 0.25f);

    hud.frenzyStarted.emit();
    EXPECT_EQ(level->getCurrentState(), level->clickFrenzyState.get());
    hud.frenzyEnded.emit();
    EXPECT_EQ(level->getCurrentState(), level->clickFrenzyCooldownState.get());
    // After detaching, a frenzyStarted signal no longer moves the level, so the cooldown state
    // stays current.
    level->detachHud(&hud);
    hud.frenzyStarted.emit();
    EXPECT_EQ(level->getCurrentState(), level->clickFrenzyCooldownState.get());
    level->changeState(nullptr);
}

// Goal is 10. A tap takes one from the jackpot only when the HUD accepts it and the expected coins
// are below the goal. (4, refused) keeps 2, (4, accepted) gives 1, (10, accepted) is not below 10
// and keeps 1, and (9, accepted) gives 0.
TEST_F(GameLevelTest, AChestTapTakesOneFromTheJackpotWhileCoinsAreStillToCome)
{
    recordHud();
    levelClass->jackpotTarget = 2;
    RefPtr<GameLevel> level = startedLevel();
    hud.coinGoal = 10;
    struct Case {
        int expectedCoins;
        bool accepts;
        int jackpotAfter;
    };
    for (const Case& c : {Case{4, false, 2}, Case{4, true, 1}, Case{10, true, 1}, Case{9, true, 0}}) {
        hud.expectedCoins = c.expectedCoins;
        hud.jackpotAccepts = c.accepts;
        // The tap goes through the app's message map by the name "chesttapped", not through a
        // direct call on the level.
        dispatchNamedMessage("chesttapped", app.messages);
        EXPECT_EQ(level->jackpotCount, c.jackpotAfter) << c.expectedCoins << " " << c.accepts;
    }
    level->detachHud(&hud);
    dispatchNamedMessage("chesttapped", app.messages);
    EXPECT_EQ(level->jackpotCount, 0);
}

// Each field, the last included, ends in a tab. With counts {1: 3, 5: 1}, the counted total is 4,
// and the shares are 3 / 4 = 75% and 1 / 4 = 25%, printed with six decimals. Slots with no coins
// read 0 and 0.000000.
TEST_F(GameLevelTest, TheStatsLineListsGoalCountedAndEachCoinValueWithItsShare)
{
    recordHud();
    RefPtr<GameLevel> level = startedLevel();
    hud.coinGoal = 40;
    EXPECT_EQ(level->getStatsLine(), "40\t0\t0\t0\t0\t0.000000\t0.000000\t0.000000\t");
    level->coinCounts = {{1, 3}, {5, 1}};
    EXPECT_EQ(level->getStatsLine(), "40\t4\t3\t0\t0\t1\t75.000000\t0.000000\t0.000000\t25.000000\t");
}

// One add followed by two removes leaves 0, not -1. "nosuch" names no CellClass in the data, so it
// adds no entry and the map holds only "normal".
TEST_F(GameLevelTest, ClassCountsNeverGoBelowZeroAndIgnoreUnknownClasses)
{
    RefPtr<CellClass> normal = new CellClass;
    testData->addItem(dataItemKey<CellClass>("normal"), normal.get());
    RefPtr<GameLevel> level = makeLevel();
    level->addClassCount("normal");
    level->removeClassCount("normal");
    level->removeClassCount("normal");
    level->addClassCount("nosuch");
    level->removeClassCount("nosuch");
    EXPECT_EQ(level->classCounts, (std::map<CellClass*, int>{{normal.get(), 0}}));
}

// Destruction used to clear the registries before telling the cells, so no
// cell heard it and each kept a pointer to the dead level.
TEST_F(GameLevelTest, CellsForgetTheLevelBeforeItsBoardAndRegistriesGo)
{
    // Notes, at the moment forgetLevel runs, whether the level still had its board and still
    // listed this cell in allCells.
    class ForgetfulCell : public testsupport::StubCell {
    public:
        using StubCell::StubCell;
        void forgetLevel() override
        {
            ++forgets;
            boardAliveThen = owner && owner->getBoard() != nullptr;
            registeredThen = owner && owner->allCells.count(this) > 0;
            // owner is cleared before the base call, so nothing later reaches the dying level
            // through this cell.
            owner = nullptr;
            StubCell::forgetLevel();
        }
        GameLevel* owner = nullptr;
        int forgets = 0;
        bool boardAliveThen = false;
        bool registeredThen = false;
    };
    RefPtr<CellClass> cellClass = new CellClass;
    // The cell is made outside the level's block, so it outlives the level and can be checked
    // after the level's teardown.
    RefPtr<ForgetfulCell> cell = new ForgetfulCell(cellClass.get(), testsupport::StubCell::Kind{});
    {
        RefPtr<GameLevel> level = startedLevel();
        cell->owner = level.get();
        level->registerCell(cell.get());
    }
    // The cell heard forgetLevel exactly once, while the board and the registry both still stood.
    EXPECT_EQ(cell->forgets, 1);
    EXPECT_TRUE(cell->boardAliveThen);
    EXPECT_TRUE(cell->registeredThen);
}

// The private dataset stayed on the stack, so a lost chest's "timecell"
// override reached every later level.
TEST_F(GameLevelTest, AnOverriddenTimeCellDoesNotReachTheNextLevel)
{
    RefPtr<CellClass> timeCell = new CellClass;
    RefPtr<CellClass> overridden = new CellClass;
    testData->addItem(dataItemKey<CellClass>("timecell"), timeCell.get());
    // The stack top is recorded, so the test can check that destroying the levels restores exactly
    // this top.
    const RefPtr<DataSet> topBefore = getDataSetStack().getTop();
    {
        RefPtr<GameLevel> first = makeLevel();
        EXPECT_EQ(first->timeCellClass, timeCell.get());
        // The override goes into first's private set, so a level made while first lives resolves
        // "timecell" to it.
        EXPECT_TRUE(first->addPrivateDataItem(dataItemKey<CellClass>("timecell"), overridden.get()));
        RefPtr<GameLevel> during = makeLevel();
        EXPECT_EQ(during->timeCellClass, overridden.get());
    }
    EXPECT_EQ(getDataSetStack().getTop(), topBefore);
    RefPtr<GameLevel> next = makeLevel();
    EXPECT_EQ(next->timeCellClass, timeCell.get());
}

// A lost level's private set stayed on the stack until its fade-out ended;
// the continue answered before that made the next level, which took the
// lost chest's "timecell" for its own.
TEST_F(GameLevelTest, RegressionAGoingLevelsPrivateSetDoesNotAnswerTheNextLevel)
{
    RefPtr<CellClass> timeCell = new CellClass;
    RefPtr<CellClass> overridden = new CellClass;
    testData->addItem(dataItemKey<CellClass>("timecell"), timeCell.get());
    RefPtr<GameLevel> lost = startedLevel();
    // Full fade gives selfDestruct a fade-out to run, which is why selfReference is still held
    // right after it.
    lost->setBoardFade(1.0f);
    ASSERT_TRUE(lost->addPrivateDataItem(dataItemKey<CellClass>("timecell"), overridden.get()));
    ASSERT_EQ(findDataItemAs<CellClass>("timecell"), overridden.get());
    lost->selfDestruct();
    ASSERT_TRUE(lost->selfReference) << "still fading out";

    // A level made while the lost one is still fading must resolve "timecell" to the original
    // class, and so must a plain lookup once that level is released.
    RefPtr<GameLevel> next = makeLevel();
    EXPECT_EQ(next->timeCellClass, timeCell.get());
    next = nullptr;
    EXPECT_EQ(findDataItemAs<CellClass>("timecell"), timeCell.get());
    // This pumps 0.05 s frames, at most 100 of them (5 s), until the lost level drops its self
    // reference. The bound keeps a fade that never ends from hanging the test.
    for (int frame = 0; frame < 100 && lost->selfReference; ++frame)
        engine().emitUpdate(0.05f);
    EXPECT_FALSE(lost->selfReference);
}

TEST_F(GameLevelTest, IdleTimeCellsInHostPotsBecomeBonusCellsWhileBusyOnesWait)
{
    testsupport::StubCellClasses classes(testData.get());
    classes.add("timecell");
    classes.add("bonuscell");
    RefPtr<GameLevel> level = startedLevel();
    ASSERT_TRUE(level->timeCellClass);
    RefPtr<testsupport::StubPot> pot = new testsupport::StubPot;
    // The three time cells: one is placed in a pot with path "03", one will be marked busy, and
    // one stays loose and idle outside any pot.
    auto* placed = static_cast<testsupport::StubCell*>(level->spawnCell("timecell", "normal", "03"));
    auto* busy = static_cast<testsupport::StubCell*>(level->spawnCell("timecell", "normal", ""));
    auto* loose = static_cast<testsupport::StubCell*>(level->spawnCell("timecell", "normal", ""));
    ASSERT_TRUE(placed && busy && loose);
    pot->setContents(placed);
    busy->idle = false;
    EXPECT_EQ(level->timeCells.size(), 3u);

    // Without a requested pass, update leaves the time cell in its pot.
    level->update(0.01f);  // no pass asked for yet
    EXPECT_EQ(pot->getContents(), static_cast<IPotContents*>(placed));
    level->requestTimeCellPass();
    level->update(0.01f);
    // The four cells made are three time cells plus one bonus cell, so only the cell in a pot was
    // replaced. The loose idle cell made no bonus but still left timeCells.
    ASSERT_EQ(classes.made.size(), 4u);
    testsupport::StubCell* bonus = classes.made.back().get();
    EXPECT_EQ(bonus->getCellClass(), findDataItemAs<CellClass>("bonuscell"));
    EXPECT_EQ(pot->getContents(), static_cast<IPotContents*>(bonus));
    // The bonus cell takes over the placed cell's path pair ("03", "normal").
    EXPECT_EQ(bonus->paths, (std::vector<std::pair<std::string, std::string>>{{"03", "normal"}}));
    EXPECT_EQ(level->timeCells, GameCellSet{busy});

    busy->idle = true;
    // Once busy turns idle, the next update clears it without a new requestTimeCellPass.
    level->update(0.01f);
    EXPECT_TRUE(level->timeCells.empty());
    pot->setContents(nullptr);
}

} // namespace
} // namespace leveltest
