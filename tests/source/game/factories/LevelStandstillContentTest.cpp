// No level of the game stands still for ever, with the game's data: the
// level is the game's own, on its own board and cells, bound to the game's
// own HUD (its coin scale, click-frenzy meter and, in hero games, its sun
// timer), hosted by a stand-in chapter. A click-frenzy cell whose reward
// waits to be given leaves the board, a settled board whose endpoints no turn
// of the cells can join gets them moved, the ice a time reward left on the
// sun breaks without a network, and what still holds a level is logged with
// its board.
#include "engine/Random.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameModeClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/board/IPotContents.h"
#include "source/game/gamelevel/GameLevel.h"
#include "source/game/gamelevel/GameLevelStates.h"
#include "source/game/gamelevel/LevelBoardReport.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "source/game/hud/GameTimer.h"
#include "source/game/hud/VornhelmHUD.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "tests/support/game/StandInChapter.h"
#include "tests/support/game/StandInGameMgr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class LevelStandstillContent : public datatest::GameContent {
protected:
    ~LevelStandstillContent() override { endLevel(); }

    // The HUD of the game mode ("story" or "hero") as its game manager makes
    // it, and the mode's level of the chapter, started and playing with its
    // endpoints on a settled board.
    void startLevel(const std::string& mode, const std::string& chapterName, const std::string& levelName)
    {
        const GameModeClass* modeClass = findDataItemAs<GameModeClass>(mode);
        ASSERT_NE(modeClass, nullptr) << mode;
        const VornhelmGameMgrClass* game =
            findDataItemAs<VornhelmGameMgrClass>(modeClass->diffModes.at(modeClass->defaultDiffMode));
        ASSERT_NE(game, nullptr) << mode;
        gameMgr.timed = modeClass->timedMode;
        hud = instantiateClassRefAs<VornhelmHUD>(game->hudClass);
        ASSERT_NE(hud, nullptr) << game->hudClass;
        hud->init();
        gameMgr.hud = hud.get();

        VornhelmChapterClass* chapterClass = findDataItemAs<VornhelmChapterClass>(chapterName);
        ASSERT_TRUE(chapterClass && chapterClass->privateLevels) << chapterName;
        levelClass = findDataItemAs<GameLevelClass>(levelName, chapterClass->privateLevels.get());
        ASSERT_NE(levelClass, nullptr) << levelName;
        level = new GameLevel(levelClass);
        gameMgr.level = level.get();
        level->attachHud(hud.get());
        level->startLevel(static_cast<ILevelHost*>(chapter.get()));
        for (int frames = 0; frames < 400 && !level->isPlaying(); ++frames)
            frame(0.05f);
        ASSERT_TRUE(level->isPlaying());
        for (int frames = 0; frames < 400 && !(settled() && hasEndpoints()); ++frames)
            frame(0.05f);
        ASSERT_TRUE(settled() && hasEndpoints()) << LevelBoardReport::describe(*level);
    }
    // One frame as the game runs it: the HUD, then the level.
    void frame(float dt)
    {
        engine().advanceTicks(static_cast<int64_t>(dt * 1000.0f));
        hud->update(dt);
        level->update(dt);
    }
    void endLevel()
    {
        if (!level)
            return;
        gameMgr.level = nullptr;
        level->detachHud(hud.get());
        level = nullptr;
        made.clear();
    }
    bool settled() const { return !level->hasPendingCells() && !level->unlockProcessors.hasActive(); }
    bool hasEndpoints() const
    {
        return static_cast<int>(level->energyCells.size()) >= levelClass->desiredEndpoints;
    }
    std::string stateName() const
    {
        GameLevel::LevelState* state = level->getCurrentState();
        return state ? state->getName() : "";
    }
    static IGameCell* cellIn(IPot* pot)
    {
        IPotContents* contents = pot ? pot->getContents() : nullptr;
        return contents ? contents->asGameCell() : nullptr;
    }
    static IPot* potOf(IGameCell* cell)
    {
        IPotContents* contents = cell ? cell->asPotContents() : nullptr;
        return contents ? contents->getPot() : nullptr;
    }
    // Every cell beside an endpoint becomes a siren: a creature without a
    // path that never makes way and moves only when a network is unlocked.
    // No turn of the cells can join the endpoints then.
    void wallInTheEndpoints()
    {
        std::set<IPot*> walls;
        for (IGameCell* endpoint : level->energyCells)
            for (int side = 0; side < 6; ++side)
                if (IPot* next = potOf(endpoint)->getNeighbour(Direction::fromSide(side)))
                    if (IGameCell* cell = cellIn(next); cell && !cell->asEnergyCell() && next->asHostPot())
                        walls.insert(next);
        ASSERT_FALSE(walls.empty());
        for (IPot* pot : walls) {
            IGameCell* siren = level->spawnCell("siren", "normal", "default");
            ASSERT_NE(siren, nullptr);
            made.push_back(siren);
            pot->asHostPot()->switchContentsNow(siren->asPotContents());
        }
        for (int frames = 0; frames < 100 && !settled(); ++frames)
            frame(0.05f);
    }

    testsupport::StandInGameMgr gameMgr;
    RefPtr<testsupport::StandInChapter> chapter = new testsupport::StandInChapter;
    RefPtr<VornhelmHUD> hud;
    GameLevelClass* levelClass = nullptr;
    RefPtr<GameLevel> level;
    std::vector<RefPtr<IGameCell>> made;
};

// A cell clicked in a click frenzy waits in its reward until the frenzy's
// cool-down arms it with a finish delay drawn from 0 to 0.1 s; its reward is
// given when the delay has run out. A delay drawn as 0 (engine::rand()
// answering 0) was taken as one already run out and given: the reward was
// never given, the cell never left its reward, and the board it held busy got
// no endpoint again. The level stood for ever.
TEST_P(LevelStandstillContent, RegressionAFrenzyCellWhoseFinishDelayCameOutZeroHeldTheBoardBusyForEver)
{
    engine::srand(6502);
    startLevel("story", "ch2", "l2c");
    ClickFrenzyMeter* meter = hud->getClickFrenzyMeter();
    ASSERT_NE(meter, nullptr);
    const int stars = meter->getDataClass()->minStarsToActivate;
    for (int star = 0; star < stars; ++star)
        hud->addStar(1.0f, 0.0f, {400.0f, 300.0f});
    for (int frames = 0; frames < 400 && std::string(meter->getCurrentState()->name()) != "Ready"; ++frames)
        frame(0.05f);
    ASSERT_STREQ(meter->getCurrentState()->name(), "Ready");
    meter->forwardAction("go");
    for (int frames = 0; frames < 200 && !level->isClickFrenzy(); ++frames)
        frame(0.05f);
    ASSERT_TRUE(level->isClickFrenzy());

    // A plain cell of the board takes the frenzy's click and its reward.
    RefPtr<IGameCell> clicked;
    for (IGameCell* cell : level->pathCells)
        if (cell->getCellClass()->name == "normal" && cell->isIdle() && !potOf(cell)->isSidePot()) {
            clicked = cell;
            break;
        }
    ASSERT_TRUE(clicked);
    clicked->onClick(false);
    ASSERT_TRUE(clicked->isAwaitingReward());
    ASSERT_EQ(clicked->getStateName(), "Reward");

    // The frenzy drains and cools down; the cool-down's draw for the cell
    // comes out 0.
    bool drawn = false;
    for (int frames = 0; frames < 2000 && !drawn; ++frames) {
        engine().advanceTicks(20);
        hud->update(0.02f);
        if (level->getCurrentState() == level->clickFrenzyCooldownState.get()) {
            clicked->setRewardFinishDelay(0.0f);
            drawn = true;
        }
        level->update(0.02f);
    }
    ASSERT_TRUE(drawn) << "the frenzy never cooled down";

    // Within a minute the reward is given, the cell goes, the board settles
    // and gets its endpoints again.
    float played = 0.0f;
    for (; played < 60.0f && !(level->allCells.count(clicked.get()) == 0 && stateName() == "Play" && settled() &&
                               hasEndpoints());
         played += 0.05f)
        frame(0.05f);
    EXPECT_EQ(level->allCells.count(clicked.get()), 0u)
        << "after " << played << " s the frenzy's cell is still on the board, " << clicked->getStateName() << ": "
        << LevelBoardReport::describe(*level);
    EXPECT_EQ(stateName(), "Play");
    EXPECT_TRUE(settled() && hasEndpoints()) << LevelBoardReport::describe(*level);
    EXPECT_FALSE(engine().logContains("COULD NOT GO ON")) << engine().getLog();
}

// A story level's board settled with its two endpoints where no turn of the
// cells could join them stood as it was: specials came every 20 s but never
// in an endpoint's place, the creatures beside the endpoints move only when
// a network is unlocked, and the level has no clock. After 45 s of settled
// play without a network the level moves its endpoints.
TEST_P(LevelStandstillContent, RegressionASettledBoardNoTurnCouldFinishStoodForEver)
{
    engine::srand(704);
    startLevel("story", "ch2", "l2a");
    wallInTheEndpoints();
    const std::set<IGameCell*> walledIn(level->energyCells.begin(), level->energyCells.end());
    ASSERT_EQ(static_cast<int>(walledIn.size()), levelClass->desiredEndpoints);
    engine().clearLog();

    auto moved = [&] {
        for (IGameCell* endpoint : level->energyCells)
            if (walledIn.count(endpoint) > 0)
                return false;
        return hasEndpoints() && settled();
    };
    float played = 0.0f;
    for (; played < 80.0f && !moved(); played += 0.05f)
        frame(0.05f);
    EXPECT_TRUE(moved()) << "after " << played << " s of play the walled-in endpoints stand where they were: "
                         << LevelBoardReport::describe(*level);
    EXPECT_TRUE(level->isPlaying());
    EXPECT_TRUE(engine().logContains("LEVEL MOVES 2 ENDPOINTS AFTER 45 S WITHOUT A NETWORK")) << engine().getLog();
    EXPECT_FALSE(engine().logContains("COULD NOT GO ON")) << engine().getLog();
}

// A time cell's reward freezes the sun; the ice breaks at the next network's
// chest tap once its time has run out. The tap of the network that paid it
// comes while the ice still has time, so the ice stays until the next
// network: on a hero board no turn could finish (whose specials come only
// with networks) no network came, and the sun never ran again. The ice now
// also breaks after 45 s of settled play without a network.
TEST_P(LevelStandstillContent, RegressionAFreezeThatOutlastedItsNetworksChestTapFrozeTheSunForEver)
{
    engine::srand(404);
    startLevel("hero", "hero2", "l2a");
    ASSERT_TRUE(level->isTimed());
    GameTimer* timer = hud->getGameTimer();
    ASSERT_NE(timer, nullptr);
    wallInTheEndpoints();
    ASSERT_LT(timer->elapsed, 10.0f);

    // The network's time reward freezes the sun, and its chest tap follows.
    hud->addFreezeTime(10.0f);
    level->onNetworkUnlocked();
    for (int frames = 0; frames < 100 && level->chestTapPending; ++frames)
        frame(0.05f);
    ASSERT_FALSE(level->chestTapPending);
    ASSERT_GT(timer->freezeTime, 0.0f) << "the tap came while the ice had time left";
    const float frozenAt = timer->elapsed;

    float played = 0.0f;
    for (; played < 75.0f && timer->elapsed < frozenAt + 10.0f && level->isPlaying(); played += 0.05f)
        frame(0.05f);
    EXPECT_GE(timer->elapsed, frozenAt + 10.0f)
        << "after " << played << " s of play: " << LevelBoardReport::describe(*level);
    EXPECT_TRUE(timer->thawed);
    EXPECT_FALSE(engine().logContains("COULD NOT GO ON")) << engine().getLog();
}

// A board held busy far longer than any cell waits (a cell that never ends
// its state), in play or in the cool-down after it, is logged once, with the
// cells that hold it and their states; the computer player fails on that
// line.
TEST_P(LevelStandstillContent, ABoardBusyForAMinuteIsLoggedOnceWithWhatHoldsIt)
{
    struct Case {
        bool afterPlay;
        const char* why;
    };
    for (const Case& c : {Case{false, "the board busy for 60 s"}, Case{true, "the board busy for 60 s after play"}}) {
        SCOPED_TRACE(c.why);
        engine::srand(505);
        startLevel("story", "ch1", "l1b");
        // A cell of a side pot, which stays where it is to the level's end.
        IGameCell* held = nullptr;
        for (Gameboard::PotIterator it = level->getBoard()->potsBegin(); !it.atEnd() && !held; ++it)
            if (IPot* pot = *it; pot && pot->isSidePot())
                held = cellIn(pot);
        ASSERT_NE(held, nullptr);
        engine().clearLog();
        level->setCellPending(held, true);
        if (c.afterPlay) {
            // The coins of the goal fly onto the scale: the level is won and
            // its cool-down, its bubble up, waits for the board to come to
            // rest.
            app.pushResult = true;
            for (int coins = 0; coins < 500 && hud->getExpectedCoins() < hud->getCoinGoal(); ++coins)
                level->throwCoin("goldCoinFlip", 3, {400.0f, 300.0f});
            frame(0.05f);
            ASSERT_EQ(stateName(), "CoolDown");
            ASSERT_TRUE(level->isSucceeded());
        }
        for (float played = 0.0f; played < 130.0f; played += 0.05f)
            frame(0.05f);
        EXPECT_EQ(stateName(), c.afterPlay ? "CoolDown" : "Play");
        const std::string log = engine().getLog();
        const std::string line = std::string("LEVEL COULD NOT GO ON (") + c.why + "): endpoints ";
        const std::size_t at = log.find(line);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "logged once";
        const std::string logged = log.substr(at, log.find('\n', at) - at);
        EXPECT_NE(logged.find("busy cells 1: " + held->getDebugName() + " Idle"), std::string::npos) << logged;
        EXPECT_NE(logged.find("unlock processors 0; no timer"), std::string::npos) << logged;
        level->setCellPending(held, false);
        endLevel();
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, LevelStandstillContent, ::testing::Values(datatest::Source::LOOSE_FILES),
                         datatest::sourceName);

} // namespace
