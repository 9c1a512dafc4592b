// The level's play state.
#include "source/game/gamelevel/LevelPlayState.h"

#include "engine/Engine.h"
#include "source/game/ILevelHost.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/gamelevel/LevelBoardReport.h"
#include "source/game/gamelevel/LevelStateSupport.h"
#include "source/game/users/VornhelmUserData.h"

namespace {

// How long a settled board with its endpoints may go without a network
// before the level changes it. The board may be one no turn can finish (the
// paths around the endpoints cannot reach each other), which would stand so
// for ever: its endpoints move, and a freeze the last network's time reward
// left on the sun breaks, as the next network's chest tap would break it.
// A player who is still working on a network takes far less than this.
constexpr float kNetworkWait = 45.0f;

// How long a timed level's board may stay short of endpoints before its sun
// runs all the same. A board gets its endpoints back within a second of
// settling; one that gets none for longer is a fault of the level, which
// the log names, and the sun sets all the same so that the level ends.
constexpr float kSunWaitsForEndpoints = 10.0f;

} // namespace

void GameLevel::LevelPlayState::enter()
{
    GameLevel* level = getOwner();
    level->takeTimeSinceMark();
    if (IVornhelmHud* hud = level->getHud()) {
        hud->setCoinAcidActive(true);
        hud->setFrenzyLevelInPlay(true);
    }
    spawnTimer = level->getDataClass()->spawnEndpointDelay;
    settleTimer = level->getDataClass()->boardSettledTime;
    shortOfEndpoints = 0.0f;
    withoutNetwork = 0.0f;
    busyFor = 0.0f;
}

void GameLevel::LevelPlayState::exit()
{
    GameLevel* level = getOwner();
    level->boardQuiet = false;
    if (IVornhelmHud* hud = level->getHud()) {
        hud->clearCoinAcid();
        hud->setCoinAcidActive(false);
        hud->breakTimerFreeze();
        hud->setFrenzyLevelInPlay(false);
        hud->setTimerRunning(false);
    }
    if (level->pathMeter)
        level->pathMeter->setRunning(false);
}

void GameLevel::LevelPlayState::suspend()
{
    if (IVornhelmHud* hud = getOwner()->getHud())
        hud->setFrenzyLevelInPlay(false);
}

void GameLevel::LevelPlayState::resume()
{
    if (IVornhelmHud* hud = getOwner()->getHud())
        hud->setFrenzyLevelInPlay(true);
}

void GameLevel::LevelPlayState::update(float dt)
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    // The HUD belongs to the game manager, which outlives the level's frame.
    IVornhelmHud* hud = level->getHud();
    const bool timed = hud && level->isTimed();

    const bool busy = level->hasPendingCells() || level->unlockProcessors.hasActive();
    bool waited = false;
    if (busy) {
        settleTimer = levelClass->boardSettledTime;
        busyFor += dt;
        LevelBoardReport::reportBusy(*level, busyFor, dt, "");
    } else {
        settleTimer -= dt;
        waited = true;
        busyFor = 0.0f;
    }
    const bool settled = settleTimer <= 0.0f;

    if (settled && level->chestTapPending) {
        if (hud && level->jackpotCount >= 1 && hud->canTapJackpotChest())
            hud->queueEvent("tapchest");
        else
            levelstates::dispatchMessage("chesttapped");
        ++level->turnCount;
        if (IVornhelmApp* app = getVornhelmApp())
            if (VornhelmUserData* user = app->getUserData())
                user->addUserTurn();
        // Creature cells move once per unlocked network; a turn may take
        // cells off the board, so only cells still registered move.
        const GameCellSet cells = level->allCells;
        for (IGameCell* cell : cells)
            if (level->allCells.count(cell) > 0)
                cell->takeTurn();
        if (timed)
            hud->breakTimerFreeze();
        for (auto& [cellClass, turns] : level->cooldownCounters)
            if (turns > 0)
                --turns;
        level->chestTapPending = false;
    }

    level->quietDelay -= dt;
    level->boardQuiet = waited && level->quietDelay < 0.0f;
    if (hud)
        hud->setBoardIdle(settled);

    if (timed && hud->isTimerHurrying() && level->musicName != levelClass->hurryUpMusic) {
        level->musicName = levelClass->hurryUpMusic;
        level->musicDelay = 0.01f;
    }

    const bool enoughEndpoints = static_cast<int>(level->energyCells.size()) >= levelClass->desiredEndpoints;
    shortOfEndpoints = enoughEndpoints ? 0.0f : shortOfEndpoints + dt;
    if (timed && shortOfEndpoints > kSunWaitsForEndpoints && shortOfEndpoints - dt <= kSunWaitsForEndpoints)
        LevelBoardReport::logStandstill(*level, "no endpoints for " +
                                                    std::to_string(static_cast<int>(kSunWaitsForEndpoints)) +
                                                    " s, the sun runs without them");
    const bool countable = settled && enoughEndpoints;
    // The sun waits while the board settles and refills, but not for ever.
    if (hud)
        hud->setTimerRunning(timed && (countable || shortOfEndpoints > kSunWaitsForEndpoints));

    // A network on its way starts the wait afresh; a settled board with its
    // endpoints counts it down (cells falling or fading in only pause it).
    if (level->unlockProcessors.hasActive() || level->chestTapPending)
        withoutNetwork = 0.0f;
    else if (countable)
        withoutNetwork += dt;
    if (withoutNetwork >= kNetworkWait) {
        withoutNetwork = 0.0f;
        // The sun as it stood, its ice not yet broken.
        const std::string sun = hud ? hud->describeTimer() : std::string("no HUD");
        if (timed)
            hud->breakTimerFreeze();
        const int moved = level->moveEndpoints();
        if (engine::Engine* engine = engine::getEngine())
            engine->log("LEVEL MOVES %d ENDPOINTS AFTER %d S WITHOUT A NETWORK (%s)\n", moved,
                        static_cast<int>(kNetworkWait), sun.c_str());
    }
    if (timed) {
        const float fraction = hud->advanceGameTimer(dt);
        if (ILevelHost* host = level->getHost()) {
            host->setBuildingDarkness(fraction, true, false);
            host->setBuildProgress(fraction);
        }
    }
    if (level->pathMeter) {
        level->pathMeter->setRunning(countable);
        level->pathMeter->update(dt);
    }

    // New endpoints while the board rests and the goal is not reached, else
    // the special pool.
    if (settled && (!hud || hud->getLyingCoins() < hud->getCoinGoal())) {
        if (static_cast<int>(level->energyCells.size()) < levelClass->desiredEndpoints) {
            if (spawnTimer > 0.0f)
                spawnTimer -= dt;
            if (spawnTimer <= 0.0f) {
                spawnTimer = levelClass->spawnEndpointDelay;
                level->spawnEndpoints();
            }
        } else {
            level->updateSpecialPool(dt);
        }
    }
    // The automatic spawners keep their classes on the board.
    for (const RefPtr<AutoCellSpawner>& spawner : std::vector<RefPtr<AutoCellSpawner>>(level->spawners))
        spawner->update(dt);

    level->tickUnlockProcessors(dt);
    level->settleBoard(dt, true, true);

    // Play ends in the frame the coins on and towards the scale reach the
    // goal, or when the level time has run out.
    if (hud && hud->getExpectedCoins() >= hud->getCoinGoal()) {
        hud->playMidasEvent("lastcoin");
        endPlay();
    } else if (timed && hud->isTimeUp()) {
        endPlay();
    }
}

void GameLevel::LevelPlayState::endPlay()
{
    GameLevel* level = getOwner();
    level->changeState(level->coolDownState.get());
}

void GameLevel::LevelPlayState::onMouseDown(const engine::Vector2<int>& point, int button)
{
    levelstates::clickPot(getOwner(), point, button);
}

void GameLevel::LevelPlayState::onMouseMove(const engine::Vector2<int>& point)
{
    levelstates::hoverPot(getOwner(), point);
}

void GameLevel::LevelPlayState::onMouseWheel(const engine::Vector2<int>& point, int delta)
{
    levelstates::wheelPot(getOwner(), point, delta);
}
