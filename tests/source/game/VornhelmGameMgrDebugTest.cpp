// The game manager's debug keys: only with the debug manager's Ctrl flag and
// debug actions allowed; the time scales, the coin keys, stars, the debug
// event, the coin scale's debug flag, the level keys, the debug statistics,
// the scene dump, auto-play in its two modes and the debug spawning list.
#include "engine/Params.h"
#include "source/data/GameLevelClass.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/data/GameStatsClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/game/gamelevel/GameLevel.h"
#include "source/game/stats/GameStats.h"
#include "source/tools/VornhelmScene.h"
#include "source/tools/VornhelmDebugManager.h"
#include "tests/source/game/GameMgrTestFixture.h"
#include "tests/support/game/MeterRanks.h"
#include "tests/support/game/StandInChapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kShift = 16;
constexpr int kSpace = 32;

// Holds the debug manager whose Ctrl, Shift and allowed-actions flags the tests flip; the manager
// under test reads them when it handles keys and mouse presses.
class GameMgrDebug : public testsupport::GameMgrTest {
protected:
    // make() builds the manager before the flags are set. Ctrl+Shift+S is the reset to a scale of
    // 1, as SAndAStepThroughTheTimeScales shows. Shift is released afterwards, so each test starts
    // with only Ctrl held.
    GameMgrDebug()
    {
        make();
        debug->ctrlDown = true;
        debug->debugActionsAllowed = true;
        // The time-scale index lasts for the run: start from normal speed.
        ctrlShift(true);
        manager->onKeyDown('S');
        ctrlShift(false);
    }
    // Sets only the Shift flag. Ctrl stays as the test left it, so ctrlShift(true) means
    // Ctrl+Shift only while ctrlDown is still true.
    void ctrlShift(bool held) { debug->shiftDown = held; }

    RefPtr<VornhelmDebugManager> debug = new VornhelmDebugManager(nullptr);
};

TEST_F(GameMgrDebug, WithoutCtrlAndAllowedDebugActionsTheKeysDoNothing)
{
    // Tries both halves on their own: Ctrl without allowed actions, then allowed actions without
    // Ctrl. Neither alone may change the time scale from the fixture's 1, add a star, set the coin
    // scale's flag or play a sound.
    for (bool ctrl : {false, true}) {
        debug->ctrlDown = ctrl;
        debug->debugActionsAllowed = !ctrl;
        for (int key : {'S', 'A', 'T', 'C', 'D'})
            manager->onKeyDown(key);
        EXPECT_EQ(manager->timeScale, 1.0f);
        EXPECT_TRUE(hud->starsAdded.empty());
        EXPECT_FALSE(hud->coinScaleDebug);
        EXPECT_TRUE(app.playedSounds.empty());
    }
}

TEST_F(GameMgrDebug, ALeftPressWithTheDebugFlagsSpawnsTheBonusEffectWhereItWas)
{
    // The first press has both flags and spawns "bonusFx" at (10, 20). The second press is made
    // with Ctrl released and spawns nothing, so exactly one effect is expected.
    manager->onLeftMouseDown({10, 20});
    debug->ctrlDown = false;
    manager->onLeftMouseDown({30, 40});
    ASSERT_EQ(app.effectsAt.size(), 1u);
    EXPECT_EQ(app.effectsAt[0].name, "bonusFx");
    EXPECT_EQ(app.effectsAt[0].position, engine::Vector2<float>(10.0f, 20.0f));
}

TEST_F(GameMgrDebug, SAndAStepThroughTheTimeScales)
{
    // Each S moves one step up the scales 1, 4, 16, 32, 1000000 and stays at the top. A moves one
    // step down, and with Ctrl+Shift held A is ignored while S resets to 1. Six A presses from 1
    // end at 0.01.
    std::vector<float> scales;
    for (int i = 0; i < 5; ++i) {
        manager->onKeyDown('S');
        scales.push_back(manager->timeScale);
    }
    EXPECT_EQ(scales, (std::vector<float>{4.0f, 16.0f, 32.0f, 1000000.0f, 1000000.0f}));
    manager->onKeyDown('A');
    EXPECT_EQ(manager->timeScale, 32.0f);
    ctrlShift(true);
    manager->onKeyDown('A');  // not with Ctrl+Shift
    EXPECT_EQ(manager->timeScale, 32.0f);
    manager->onKeyDown('S');  // back to normal speed
    EXPECT_EQ(manager->timeScale, 1.0f);
    ctrlShift(false);
    for (int i = 0; i < 6; ++i)
        manager->onKeyDown('A');
    EXPECT_EQ(manager->timeScale, 0.01f);
}

TEST_F(GameMgrDebug, OneToThreeThrowCoinFlipsWithCtrlShift)
{
    // Without Shift, '1' throws nothing. With Ctrl+Shift, keys 1 to 3 throw the copper, silver and
    // gold flips worth 1, 2 and 3. Each has a flight time of 1 and a start x between 200 and 300.
    manager->onKeyDown('1');
    EXPECT_TRUE(hud->coins.empty());
    ctrlShift(true);
    for (int key : {'1', '2', '3'})
        manager->onKeyDown(key);
    ASSERT_EQ(hud->coins.size(), 3u);
    const char* types[] = {"copperCoinFlip", "silverCoinFlip", "goldCoinFlip"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hud->coins[i].type, types[i]);
        EXPECT_EQ(hud->coins[i].value, i + 1);
        EXPECT_EQ(hud->coins[i].flightTime, 1.0f);
        EXPECT_GE(hud->coins[i].start.x, 200.0f);
        EXPECT_LE(hud->coins[i].start.x, 300.0f);
    }
}

TEST_F(GameMgrDebug, TSendsAStarDFiresTheDebugEventCTogglesTheScalesFlag)
{
    // T adds one star with a start scale from 1 to 3 and a start x of at least 700.
    manager->onKeyDown('T');
    ASSERT_EQ(hud->starsAdded.size(), 1u);
    EXPECT_GE(hud->starsAdded[0].startScale, 1.0f);
    EXPECT_LE(hud->starsAdded[0].startScale, 3.0f);
    EXPECT_GE(hud->starsAdded[0].start.x, 700.0f);

    manager->onKeyDown('D');  // nothing else knows the name: its sound
    EXPECT_EQ(app.playedSounds, std::vector<std::string>{"ctrldevent"});
    // After the Shift key is pressed, D plays nothing, so the count stays at one sound.
    manager->onKeyDown(kShift);
    manager->onKeyDown('D');
    EXPECT_EQ(app.playedSounds.size(), 1u);

    // C toggles the HUD's coin-scale flag on and off.
    manager->onKeyDown('C');
    EXPECT_TRUE(hud->coinScaleDebug);
    manager->onKeyDown('C');
    EXPECT_FALSE(hud->coinScaleDebug);
}

TEST_F(GameMgrDebug, AutoPlayThrowsCoinsInModeAAndFlipsScaleCoinsInModeB)
{
    // The empty entry adds no coin, so the only weighted entry is "goldcoin" worth 3 and every
    // throw below is that coin.
    managerClass->parseRandomCoin(engine::Params());  // an empty item is ignored
    managerClass->randomCoins.add(new VornhelmGameMgrClass::randcoin("goldcoin", 3), 1.0f);
    // Space with no Shift pressed starts mode A.
    manager->onKeyDown(kSpace);
    manager->updateDebugAutoPlay(0.5f);  // 1.5 started units: two throws
    ASSERT_EQ(hud->coins.size(), 2u);
    EXPECT_EQ(hud->coins[0].type, "goldcoin");
    EXPECT_EQ(hud->coins[0].value, 3);

    manager->onKeyDown(kShift);  // a running mode A becomes mode B
    manager->updateDebugAutoPlay(1.0f);  // 2.5: three flips
    EXPECT_EQ(hud->scaleFlipTargets.size(), 3u);
    EXPECT_EQ(hud->coins.size(), 2u);

    // Key-up needs no debug flags.
    debug->ctrlDown = false;
    manager->onKeyUp(kShift);  // back to mode A
    // An update with no elapsed time still throws three more coins, taking the count from 2 to 5.
    // The count follows the accumulated total, not the time passed in this call.
    manager->updateDebugAutoPlay(0.0f);
    EXPECT_EQ(hud->coins.size(), 5u);
    // Releasing Space turns off both modes and leaves the accumulator at 1.0. A later update
    // throws nothing, so the count stays at 5.
    manager->onKeyUp(kSpace);
    EXPECT_FALSE(manager->autoPlayA);
    EXPECT_FALSE(manager->autoPlayB);
    EXPECT_EQ(manager->autoPlayAccumulator, 1.0f);
    manager->updateDebugAutoPlay(1.0f);
    EXPECT_EQ(hud->coins.size(), 5u);
}

TEST_F(GameMgrDebug, SpaceWithShiftHeldStartsModeB)
{
    // Shift pressed before Space starts mode B directly, and mode A stays off.
    manager->onKeyDown(kShift);
    manager->onKeyDown(kSpace);
    EXPECT_TRUE(manager->autoPlayB);
    EXPECT_FALSE(manager->autoPlayA);
}

// An empty "debugcellclasses" used to read past the end of the list.
TEST_F(GameMgrDebug, RegressionAnEmptySpawnListAnswersEmpty)
{
    // With no debugCellClasses set, the answer is "" and the cursor is left untouched.
    int cursor = 3;
    EXPECT_EQ(manager->nextDebugSpawnEntry(cursor), "");
    EXPECT_EQ(cursor, 3);
}

TEST_F(GameMgrDebug, TheSpawnListCyclesAndClampsItsCursor)
{
    // The cursor advances one entry per call and wraps past the end: a, b, c, a. A cursor of 7 is
    // clamped to the last index and answers "c", then wraps to 0. A cursor of -2 is clamped to 0,
    // answers "a" and moves to 1.
    int cursor = 0;
    managerClass->debugCellClasses = {"a", "b", "c"};
    std::vector<std::string> got;
    for (int i = 0; i < 4; ++i)
        got.push_back(manager->nextDebugSpawnEntry(cursor));
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "a"}));
    cursor = 7;
    EXPECT_EQ(manager->nextDebugSpawnEntry(cursor), "c");
    EXPECT_EQ(cursor, 0);
    cursor = -2;
    EXPECT_EQ(manager->nextDebugSpawnEntry(cursor), "a");
    EXPECT_EQ(cursor, 1);
}

TEST_F(GameMgrDebug, NFinishesTheChapterFillsTheLevelsGoalOrSkips)
{
    // StandInChapter records the name of each call in calls. Its setup.level and setup.stats are
    // what the manager reads as the current level and the chapter's statistics.
    RefPtr<testsupport::StandInChapter> chapter = new testsupport::StandInChapter;
    RefPtr<GameLevelClass> levelClass = new GameLevelClass;
    RefPtr<GameLevel> level = new GameLevel(levelClass.get());
    manager->chapter = chapter;

    manager->onKeyDown('N');  // no level: the chapter skips on
    manager->onKeyDown('V');
    EXPECT_EQ(chapter->calls, (std::vector<std::string>{"skip", "toggleBuildingVisible"}));

    chapter->setup.level = level.get();
    hud->coinGoal = 4;
    // A normal level: as many coins as its goal. Each is thrown by the level,
    // which passes it on to the scale with no kraken on the board, and then
    // flipped onto the scale once more.
    manager->onKeyDown('N');
    EXPECT_EQ(hud->coins.size(), 8u);
    // A goal of 0 adds no coins, so the count stays at 8.
    hud->coinGoal = 0;
    manager->onKeyDown('N');
    EXPECT_EQ(hud->coins.size(), 8u);

    // With Ctrl+Shift, N finishes the chapter whether or not it has a level.
    ctrlShift(true);
    manager->onKeyDown('N');
    EXPECT_EQ(chapter->calls.back(), "finishChapterNow");
    // The manager drops its chapter so it holds none of this test's objects afterwards.
    manager->chapter = nullptr;
}

TEST_F(GameMgrDebug, JAndPActOnlyOnANormalLevel)
{
    RefPtr<testsupport::StandInChapter> chapter = new testsupport::StandInChapter;
    RefPtr<GameLevelClass> levelClass = new GameLevelClass;
    RefPtr<GameLevel> level = new GameLevel(levelClass.get());
    RefPtr<PathLengthMeterClass> meterClass = new PathLengthMeterClass;
    // Gives the meter ranks, so that P has one to light and MeterRanks::lit can count it.
    testsupport::MeterRanks::give(meterClass.get());
    level->pathMeter = new PathLengthMeter(meterClass.get());
    manager->chapter = chapter;
    // No level is set in the chapter's setup yet, so J leaves chestTapPending false and P lights
    // no rank.
    manager->onKeyDown('J');
    manager->onKeyDown('P');
    EXPECT_FALSE(level->chestTapPending);
    EXPECT_EQ(testsupport::MeterRanks::lit(level->pathMeter.get()), 0);
    chapter->setup.level = level.get();
    manager->onKeyDown('J');
    // An unlocked network: the level's turn waits for the board to settle.
    EXPECT_TRUE(level->chestTapPending);
    // On the chapter's level, P lights exactly one rank.
    manager->onKeyDown('P');
    EXPECT_EQ(testsupport::MeterRanks::lit(level->pathMeter.get()), 1);
    manager->chapter = nullptr;
}

TEST_F(GameMgrDebug, GBooksTheDebugStatisticsInTheGamesAndTheChaptersStatistics)
{
    RefPtr<GameStatsClass> statsClass = new GameStatsClass;
    const std::vector<std::pair<std::string, float>> expected = {
        {"monsters", 5.0f},     {"time", 100.0f},        {"targettime", 110.0f},
        {"longestpath", 15.0f}, {"bonusblocks", 200.0f}, {"goldcoins", 80.0f},
        {"totalcoins", 90.0f},  {"totalbonusitems", 90.0f}, {"bonusitemsclicked", 80.0f},
    };
    // Each of the nine stats is given the Replace type, so the expected value is exactly what G
    // writes, in both statistics.
    for (const auto& [name, value] : expected)
        statsClass->statTypes[name] = StatType::Replace;
    RefPtr<GameStats> global = new GameStats(statsClass.get(), nullptr);
    RefPtr<GameStats> chapterStats = new GameStats(statsClass.get(), nullptr);
    RefPtr<testsupport::StandInChapter> chapter = new testsupport::StandInChapter;
    chapter->setup.stats = chapterStats.get();
    manager->chapter = chapter;
    manager->gameStats = global;

    // G books the same nine values into the manager's gameStats and into the chapter's
    // setup.stats.
    manager->onKeyDown('G');
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(global->getStat(name), value) << name;
        EXPECT_EQ(chapterStats->getStat(name), value) << name;
    }
    manager->chapter = nullptr;
}

TEST_F(GameMgrDebug, F10DumpsTheSceneTree)
{
    RefPtr<VornhelmSceneClass> sceneClass = new VornhelmSceneClass;
    RefPtr<VornhelmScene> scene = VornhelmScene::create(sceneClass);
    // The screen container's name is what the dump must show.
    scene->getScreenContainer()->setName("dumped screen");
    app.scene = scene.get();
    engine().clearLog();
    // The manager dumps the scene held by app.scene to the engine's log, where the name appears as
    // an attribute.
    manager->onKeyDown(121);
    EXPECT_TRUE(engine().logContains("name=\"dumped screen\""));
    // Clears the scene pointer before the test's scene is released.
    app.scene = nullptr;
}

} // namespace
