// The level's cool-down state.
#include "source/game/gamelevel/LevelCoolDownState.h"

#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/board/IPot.h"
#include "source/game/gamelevel/LevelBoardReport.h"
#include "source/game/gamelevel/LevelStateSupport.h"

void GameLevel::LevelCoolDownState::enter()
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    IVornhelmHud* hud = level->getHud();
    level->boardQuiet = false;
    waitTimer = kWait;
    busyFor = 0.0f;
    // Success needs expected coins at or above the goal: 95 expected against 100 fails. With no
    // HUD, the level counts as failed.
    level->succeeded = hud && hud->getExpectedCoins() >= hud->getCoinGoal();
    // A failed level has no thaw step: once the board is still, it goes straight to closing.
    thawDone = !level->succeeded;
    // On failure the layout name is empty, so nothing shows, but the minCooldownTime time-out
    // still runs.
    showLayout(level->succeeded ? kSuccessLayout : "", levelClass->minCooldownTime, kFadeIn, false, false, true);
    if (IVornhelmApp* app = getVornhelmApp())
        app->stopMusic();
    if (level->succeeded) {
        playSounds(levelClass->levelCompleteSounds);
    } else {
        playSounds(levelClass->levelFailSounds);
        if (hud)
            hud->setMidasStateActive("gamefailed", true);
    }
    levelstates::dispatchMessage("levelcoolingdown");
}

bool GameLevel::LevelCoolDownState::isStill() const
{
    GameLevel* level = getOwner();
    IVornhelmHud* hud = level->getHud();
    return !level->hasPendingCells() && !(hud && hud->isCoinScaleBusy());
}

void GameLevel::LevelCoolDownState::update(float dt)
{
    GameLevel* level = getOwner();
    level->tickUnlockProcessors(dt);
    if (level->pathMeter)
        level->pathMeter->update(dt);
    if (Gameboard* board = level->getBoard()) {
        board->update(dt);
        // Paths are recomputed after every board step, so rewards that move cells are reflected
        // before isStill is checked.
        level->recomputePaths();
    }
    waitTimer -= dt;
    const bool still = isStill();
    // Whatever holds the board far longer than any cell waits is named once.
    busyFor = still ? 0.0f : busyFor + dt;
    LevelBoardReport::reportBusy(*level, busyFor, dt, " after play");
    // The order is: 0.5 s of countdown ending on a still frame, then the thaw, which restarts
    // waitTimer. After another 0.5 s and a still frame, close runs, once the layout's time-out has
    // passed and it is not already done.
    if (waitTimer < 0.0f && still) {
        if (!thawDone) {
            thaw();
            thawDone = true;
        } else if (timeOut < 0.0f && !done) {
            close();
        }
    }
    LayoutState<GameLevel::LevelState>::update(dt);
}

void GameLevel::LevelCoolDownState::thaw()
{
    GameLevel* level = getOwner();
    levelstates::dispatchMessage("thawtimer");
    waitTimer = kWait;
    std::vector<IPot*> pots;
    // Only one random pot is picked. Its cell switches to its level-done form after 0.15 s at
    // speed 2, and only if the contents are a game cell.
    level->pickRandomPots(1, pots, nullptr, nullptr);
    for (IPot* pot : pots) {
        IPotContents* contents = pot->getContents();
        if (IGameCell* cell = contents ? contents->asGameCell() : nullptr)
            cell->switchOnLevelDone(kThawDelay, kThawSpeed);
    }
}

void GameLevel::LevelCoolDownState::onDone()
{
    // The level's chooser picks the state that follows the cool-down.
    getOwner()->choosePostLevelState(this);
}

void GameLevel::LevelCoolDownState::exit()
{
    LayoutState<GameLevel::LevelState>::exit();
    GameLevel* level = getOwner();
    // Timed game modes book these with the time count.
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        if (!manager->isTimedGame()) {
            // targettime is twice the elapsed time: a 45 s level books 90.
            manager->updateStats({"time"}, level->elapsed);
            manager->updateStats({"targettime"}, level->elapsed * 2.0f);
        }
}
