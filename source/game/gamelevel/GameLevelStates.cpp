// The bodies of the level's states (GameLevelStates.h), the frenzy's
// rewarded cells and the self-destruction.
#include "source/game/gamelevel/GameLevelStates.h"

#include "engine/Component.h"
#include "engine/FatalError.h"
#include "engine/Image.h"
#include "engine/Surface.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/UpdateContext.h"
#include "source/data/DataSetStack.h"
#include "source/data/MessageMap.h"
#include "source/game/ILevelHost.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/board/IPot.h"
#include "source/game/users/VornhelmUserData.h"
#include "source/tools/ILayeredSceneObject.h"
#include "source/tools/VornhelmScene.h"
#include "ui/RectangleItem.h"
#include "source/game/RequiredLayoutItems.h"

#include <algorithm>
#include <cmath>

namespace {

// A value in [0, most] drawn with the engine's generator.
float randomUpTo(float most)
{
    return static_cast<float>(engine::rand()) / 32767.0f * most;
}

// The pot under a screen point: the point taken into the board's own
// coordinates (both truncated to whole pixels). The origin is where the
// board's cell layer (getPotAt's origin) stands on the screen: its scene
// position leaves out the camera, which stands on the land region in play.
engine::Vector2<float> boardPoint(Gameboard* board, const engine::Vector2<int>& point)
{
    // The cell layer's item gives the origin when there is one, and the board's position
    // otherwise. Example: point (420, 310) with origin (100.7, 50.2) gives (320, 260).
    ISceneObject* cells = board->getLayer(Gameboard::kCellLayer);
    const engine::Component* item = cells ? cells->getSceneItem() : nullptr;
    const engine::Vector2<float> origin = item ? item->getWorldPosition() : board->getWorldPosition();
    return {static_cast<float>(point.x - static_cast<int>(origin.x)),
            static_cast<float>(point.y - static_cast<int>(origin.y))};
}

// The scene layer a coin flight without a parent flies in (its target lies
// in that layer's frame); null without a scene.
engine::Component* coinsLayer()
{
    IVornhelmApp* app = getVornhelmApp();
    VornhelmScene* scene = app ? app->getScene() : nullptr;
    // Null when there is no app, no scene, or no "coins" layer.
    return scene ? scene->findLayer("coins") : nullptr;
}

// The board's pots take the play states' mouse input.
void clickPot(GameLevel* level, const engine::Vector2<int>& point, int button)
{
    Gameboard* board = level->getBoard();
    // Clicks that miss every pot do nothing; the pot gets a flag that is true only for button 1.
    if (IPot* pot = board ? board->getPotAt(boardPoint(board, point)) : nullptr)
        pot->click(button == 1);
}

void hoverPot(GameLevel* level, const engine::Vector2<int>& point)
{
    if (Gameboard* board = level->getBoard())
        board->updateHover(boardPoint(board, point));
}

void wheelPot(GameLevel* level, const engine::Vector2<int>& point, int delta)
{
    Gameboard* board = level->getBoard();
    // Integer division: a delta of 240 passes 2 and a delta of -60 passes 0.
    if (IPot* pot = board ? board->getPotAt(boardPoint(board, point)) : nullptr)
        pot->mouseWheel(delta / 120);
}

void dispatchMessage(const std::string& name)
{
    // Without an app, the message is dropped.
    if (IVornhelmApp* app = getVornhelmApp())
        dispatchNamedMessage(name, app->getMessageMap());
}

} // namespace

// --- Intro -----------------------------------------------------------------------------------

void GameLevel::LevelIntroState::enter()
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    if (ILevelHost* host = level->getHost())
        host->setBuildingDarkness(0.0f, false, false);
    // Sounds play and the board starts fading in before paths are recomputed.
    playSounds(levelClass->levelPresentSounds);
    level->setBoardFadeTarget(1.0f);
    // The board takes one short step before recomputePaths runs.
    if (Gameboard* board = level->getBoard())
        board->update(0.003f);
    level->recomputePaths();
    if (ILevelHost* host = level->getHost())
        host->resetBuilding();
    // A pop asked for before the level runs must not take the level's screens.
    if (IVornhelmApp* app = getVornhelmApp())
        app->clearPendingPops();
    // The layout is held for the level's fade time plus its warm-up time.
    showLayout("", levelClass->fadeTime + levelClass->warmupTime, 0.5f, false, false, true);
}

void GameLevel::LevelIntroState::onDone()
{
    GameLevel* level = getOwner();
    // The tip screen is pushed only when there is one and a game manager exists; play begins
    // either way.
    if (level->playTipScreen)
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
            manager->pushScreen(level->playTipScreen.get());
    level->changeState(level->playState.get());
}

// --- Play ------------------------------------------------------------------------------------

void GameLevel::LevelPlayState::enter()
{
    GameLevel* level = getOwner();
    // Elapsed time is measured from entering play.
    level->takeTimeSinceMark();
    if (IVornhelmHud* hud = level->getHud()) {
        hud->setCoinAcidActive(true);
        hud->setFrenzyLevelInPlay(true);
    }
    // Both timers start full, so the first endpoints wait a whole spawnEndpointDelay.
    spawnTimer = level->getDataClass()->spawnEndpointDelay;
    settleTimer = level->getDataClass()->boardSettledTime;
}

void GameLevel::LevelPlayState::exit()
{
    GameLevel* level = getOwner();
    // Undoes what enter and update turned on, so suspended or later states start from a still
    // timer and meter.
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
    // Suspending and resuming touch only the HUD's frenzy flag; timers and meter keep their state.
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

    // Any busy frame refills the settle timer. Example: boardSettledTime 0.5 makes the board
    // settled after half a second with no pending cells and no active unlock processors.
    const bool busy = level->hasPendingCells() || level->unlockProcessors.hasActive();
    bool waited = false;
    if (busy) {
        settleTimer = levelClass->boardSettledTime;
    } else {
        settleTimer -= dt;
        waited = true;
    }
    const bool settled = settleTimer <= 0.0f;

    // A chest tap is taken only once the board has settled, and it counts as one turn.
    if (settled && level->chestTapPending) {
        // With at least one jackpot and a HUD that allows it, the tap goes to the jackpot chest;
        // otherwise "chesttapped" is dispatched.
        if (hud && level->jackpotCount >= 1 && hud->canTapJackpotChest())
            hud->queueEvent("tapchest");
        else
            dispatchMessage("chesttapped");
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
        // Each cooldown drops by one per turn, stopping at 0. Example: a counter of 3 frees its
        // class after three settled taps.
        for (auto& [cellClass, turns] : level->cooldownCounters)
            if (turns > 0)
                --turns;
        level->chestTapPending = false;
    }

    // The delay keeps falling every frame, but the board counts as quiet only in frames that were
    // not busy.
    level->quietDelay -= dt;
    level->boardQuiet = waited && level->quietDelay < 0.0f;
    if (hud)
        hud->setBoardIdle(settled);

    // The name check switches the music once, rather than every frame of the hurry.
    if (timed && hud->isTimerHurrying() && level->musicName != levelClass->hurryUpMusic) {
        level->musicName = levelClass->hurryUpMusic;
        level->musicDelay = 0.01f;
    }

    // Countable once settled with all desired endpoints on the board; the game timer and path
    // meter run only then.
    const bool countable =
        settled && static_cast<int>(level->energyCells.size()) >= levelClass->desiredEndpoints;
    if (hud)
        hud->setTimerRunning(countable && timed);
    if (timed) {
        // The fraction the timer returns drives both the building's darkness and its progress.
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
        // While endpoints are short, the spawn countdown runs and refills on expiry. Example: a
        // delay of 2 spawns every 2 settled seconds. With enough endpoints, the special pool runs
        // instead.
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

    // Unlock processors tick before the board settles.
    level->tickUnlockProcessors(dt);
    level->settleBoard(dt, true, true);

    // Play ends in the frame the coins on and towards the scale reach the
    // goal, or when the level time has run out.
    if (hud && hud->getExpectedCoins() >= hud->getCoinGoal()) {
        // The "lastcoin" event plays before play ends; either ending moves to the cool-down.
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
    // Mouse input passes straight to the pots.
    clickPot(getOwner(), point, button);
}

void GameLevel::LevelPlayState::onMouseMove(const engine::Vector2<int>& point)
{
    hoverPot(getOwner(), point);
}

void GameLevel::LevelPlayState::onMouseWheel(const engine::Vector2<int>& point, int delta)
{
    wheelPot(getOwner(), point, delta);
}

// --- Click frenzy ------------------------------------------------------------------------------

void GameLevel::LevelClickFrenzyState::enter()
{
    GameLevel* level = getOwner();
    // The board counts as quiet for the whole frenzy, and the meter and game timer stop.
    level->boardQuiet = true;
    if (level->pathMeter)
        level->pathMeter->setRunning(false);
    level->showScreenItem("frenzybacking", true, 1.0f);
    level->showScreenItem("normalbacking", false, 0.0f);
    if (IVornhelmHud* hud = level->getHud())
        hud->setTimerRunning(false);
}

void GameLevel::LevelClickFrenzyState::exit()
{
    GameLevel* level = getOwner();
    // Exit swaps the backings back and clears any star grows.
    level->boardQuiet = false;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->clearStarGrows();
    level->showScreenItem("frenzybacking", false, 0.0f);
    level->showScreenItem("normalbacking", true, 1.0f);
}

void GameLevel::LevelClickFrenzyState::update(float dt)
{
    GameLevel* level = getOwner();
    // The meter keeps updating while it is stopped, and the board settles with both flags false.
    if (level->pathMeter)
        level->pathMeter->update(dt);
    level->settleBoard(dt, false, false);
}

void GameLevel::LevelClickFrenzyState::onMouseDown(const engine::Vector2<int>& point, int button)
{
    // Frenzy clicks go to pots as in play.
    clickPot(getOwner(), point, button);
}

void GameLevel::LevelClickFrenzyState::onMouseMove(const engine::Vector2<int>& point)
{
    hoverPot(getOwner(), point);
}

void GameLevel::LevelClickFrenzyState::onMouseWheel(const engine::Vector2<int>& point, int delta)
{
    wheelPot(getOwner(), point, delta);
}

void GameLevel::onFrenzyCellRewarded(IGameCell* cell)
{
    // Null cells are ignored.
    if (!cell)
        return;
    if (hud)
        hud->onFrenzyClick();
    // Rewarding the same cell again adds nothing to the set.
    frenzyRewardedCells.insert(cell);
    // A perfect frenzy is when the rewarded cells reach the number of path cells. Example: with 12
    // path cells, the 12th distinct rewarded cell fires it.
    if (frenzyRewardedCells.size() < pathCells.size())
        return;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr()) {
        ILayeredSceneObject* object = cell->asLayeredSceneObject();
        // Cells without a layered scene object fire at the origin.
        const engine::Vector2<float> at = object ? object->getWorldPosition() : engine::Vector2<float>();
        manager->fireEvents("perfectclickfrenzy", at, 0, "");
        manager->fireEvents("perfectclickfrenzyabspos", engine::Vector2<float>(500.0f, 300.0f), 0, "");
    }
    if (hud)
        hud->setFrenzyFastModeCountdown(0.75f);
}

// --- Click-frenzy cool-down --------------------------------------------------------------------

void GameLevel::LevelClickFrenzyCooldownState::enter()
{
    GameLevel* level = getOwner();
    // A copy of allCells is walked, in case a cell's update changes the set.
    for (IGameCell* cell : GameCellSet(level->allCells))
        cell->setImageCondition("clickfrenzy_hover", false);
    // The first phase lasts 1.3 seconds.
    timer = 1.3f;
    firstPhase = true;
    // Rewarded cells that left the board meanwhile are not armed.
    for (IGameCell* cell : GameCellSet(level->frenzyRewardedCells)) {
        if (level->allCells.count(cell) == 0)
            continue;
        // Each armed cell gets its own random delay of up to 0.1 seconds.
        cell->setRewardFinishDelay(randomUpTo(0.1f));
        cell->armRewardFinish();
    }
    if (IVornhelmHud* hud = level->getHud())
        hud->setTimerRunning(false);
}

// Two phases: after 1.3 seconds every cell gets a random end delay and the sound plays; after
// another 0.7 seconds play resumes, about 2 seconds in all.
void GameLevel::LevelClickFrenzyCooldownState::update(float dt)
{
    GameLevel* level = getOwner();
    if (level->pathMeter)
        level->pathMeter->update(dt);
    // The board keeps updating so the reward animations run.
    if (Gameboard* board = level->getBoard())
        board->update(dt);
    timer -= dt;
    if (timer >= 0.0f)
        return;
    if (!firstPhase) {
        level->changeState(level->playState.get());
        return;
    }
    for (IGameCell* cell : GameCellSet(level->allCells))
        cell->setRewardEndDelay(randomUpTo(0.05f));
    playSoundWithParams("pathexplode13+", 1.0f, 1.0f);
    timer = 0.7f;
    firstPhase = false;
}

void GameLevel::LevelClickFrenzyCooldownState::exit()
{
    GameLevel* level = getOwner();
    for (IGameCell* cell : GameCellSet(level->allCells))
        cell->setImageCondition("clickfrenzy_hover", false);
    // Rewarded cells are cleared here, so the next frenzy counts from zero.
    level->frenzyRewardedCells.clear();
    if (IVornhelmHud* hud = level->getHud())
        hud->setTimerRunning(level->isTimed());
}

// --- Cool-down ---------------------------------------------------------------------------------

void GameLevel::LevelCoolDownState::enter()
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    IVornhelmHud* hud = level->getHud();
    level->boardQuiet = false;
    waitTimer = kWait;
    // Success is fixed once, on entry, by the expected coins against the goal; without a HUD the
    // level fails.
    level->succeeded = hud && hud->getExpectedCoins() >= hud->getCoinGoal();
    // A failed level has nothing to thaw, so it goes straight to waiting for close.
    thawDone = !level->succeeded;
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
    dispatchMessage("levelcoolingdown");
}

bool GameLevel::LevelCoolDownState::isStill() const
{
    GameLevel* level = getOwner();
    IVornhelmHud* hud = level->getHud();
    // Still means no pending cells and no busy coin scale; without a HUD, only the cells count.
    return !level->hasPendingCells() && !(hud && hud->isCoinScaleBusy());
}

void GameLevel::LevelCoolDownState::update(float dt)
{
    GameLevel* level = getOwner();
    // Unlock processors, the meter and the board keep running through the cool-down, and paths are
    // recomputed after each board step.
    level->tickUnlockProcessors(dt);
    if (level->pathMeter)
        level->pathMeter->update(dt);
    if (Gameboard* board = level->getBoard()) {
        board->update(dt);
        level->recomputePaths();
    }
    waitTimer -= dt;
    // After each wait the board must be still. The first time, a succeeded level thaws, which
    // restarts the wait; after that the layout closes once its timeOut is below 0 and it is not
    // already done.
    if (waitTimer < 0.0f && isStill()) {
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
    dispatchMessage("thawtimer");
    waitTimer = kWait;
    std::vector<IPot*> pots;
    // One random pot is picked, and its cell, if any, switches with the thaw delay and speed.
    level->pickRandomPots(1, pots, nullptr, nullptr);
    for (IPot* pot : pots) {
        IPotContents* contents = pot->getContents();
        if (IGameCell* cell = contents ? contents->asGameCell() : nullptr)
            cell->switchOnLevelDone(kThawDelay, kThawSpeed);
    }
}

void GameLevel::LevelCoolDownState::onDone()
{
    // The next state is chosen with this one marked finished.
    getOwner()->choosePostLevelState(this);
}

void GameLevel::LevelCoolDownState::exit()
{
    LayoutState<GameLevel::LevelState>::exit();
    GameLevel* level = getOwner();
    // Timed game modes book these with the time count.
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        if (!manager->isTimedGame()) {
            manager->updateStats({"time"}, level->elapsed);
            manager->updateStats({"targettime"}, level->elapsed * 2.0f);
        }
}

// --- Time count --------------------------------------------------------------------------------

float GameLevel::LevelTimeCountState::durationFor(float timeLeft)
{
    // Thresholds are strictly greater: 45 seconds left gives 3, 12 gives 1, and exactly 10 gives
    // 0.5.
    if (timeLeft > 30.0f)
        return 3.0f;
    if (timeLeft > 15.0f)
        return 2.0f;
    if (timeLeft > 10.0f)
        return 1.0f;
    return 0.5f;
}

void GameLevel::LevelTimeCountState::enter()
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    IVornhelmHud* hud = level->getHud();
    timeLeft = hud ? hud->getTimerTimeLeft() : 0.0f;
    pointRemainder = 0.0f;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr()) {
        // Stats are booked on entry: the level time as target, and the time used as time.
        manager->updateStats({"targettime"}, levelClass->levelTime);
        manager->updateStats({"time"}, levelClass->levelTime - timeLeft);
    }
    speed = 1.0f;
    endDelay = 1.0f;
    showLayout(kLayout, kCloseDelay, kFadeIn, false, false, true);
    duration = durationFor(timeLeft);
    // A negative progress holds the count until onFadedIn sets it to 0.
    progress = -1.0f;
    if (hud) {
        if (sigslot::signal0* bonus = hud->getTimerBonusSignal())
            bonus->connect(this, &LevelTimeCountState::onBonusReached);
        hud->startTimerBonusCount();
    }
    if (TextItem* text = screen ? screen->findTextItem("timestring", false) : nullptr)
        text->setTime(0, false);
}

void GameLevel::LevelTimeCountState::onFadedIn()
{
    progress = 0.0f;
}

void GameLevel::LevelTimeCountState::onAction(const std::string& /*action*/)
{
    // Any action hurries the count.
    speed = kHurry;
}

void GameLevel::LevelTimeCountState::addPoints(int points)
{
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->addScore(static_cast<int>(static_cast<float>(points) * manager->getScoreMultiplier()));
}

void GameLevel::LevelTimeCountState::update(float dt)
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    // The hurry factor scales the count, the end delay and the layout's update alike.
    const float s = speed * dt;
    if (progress >= 0.0f) {
        // f0 and f are the fractions of the count done before and after this frame.
        const float f0 = progress / duration;
        if (f0 < 1.0f) {
            progress += s;
            const float f = std::min(1.0f, progress / duration);
            if (IVornhelmHud* hud = level->getHud())
                hud->setTimerProgress(f);
            playSoundWithParams(levelClass->timeTickSound, 1.0f, 1.0f);
            TextItem* text = screen ? screen->findTextItem("timestring", false) : nullptr;
            if (text)
                text->setTime(static_cast<int>(std::ceil(timeLeft * f)), false);
            // Each frame awards its share of pointsPerSecond times the time left, carrying the
            // fraction. Example: 20 seconds left at 10 per second over a 2-second duration gives
            // 200 points; a frame advancing 0.1 seconds moves f by 0.05 and awards 10.
            const float v = (f - f0) * levelClass->pointsPerSecond * timeLeft + pointRemainder;
            const float w = std::trunc(v);
            pointRemainder = v - w;
            addPoints(static_cast<int>(w));
            if (f < 1.0f) {
                LayoutState<GameLevel::LevelState>::update(s);
                return;
            }
            spawnEffectAtComponent(text, levelClass->timeDoneFx);
            // A leftover fraction at the end awards one more whole point.
            if (pointRemainder > 0.0f)
                addPoints(1);
        }
        // The end delay of 1 counts down after the count, and close fires only in the frame it
        // crosses 0.
        const bool wasAbove = endDelay > 0.0f;
        endDelay -= s;
        if (wasAbove && endDelay <= 0.0f)
            close();
    }
    LayoutState<GameLevel::LevelState>::update(s);
}

void GameLevel::LevelTimeCountState::onBonusReached()
{
    // The star grow uses the screen's "stargrow" group, or null without a screen.
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->startStarGrow(screen ? screen->findGroup("stargrow", false) : nullptr, false,
                               getOwner()->getDataClass()->bonusTimeGrowStarScale);
}

void GameLevel::LevelTimeCountState::onDone()
{
    GameLevel* level = getOwner();
    IVornhelmHud* hud = level->getHud();
    if (hud)
        if (sigslot::signal0* bonus = hud->getTimerBonusSignal())
            bonus->disconnect(this);
    if (hud && level->isTimed())
        hud->resetGameTimer();
    level->choosePostLevelState(this);
}

// --- Jackpot count -----------------------------------------------------------------------------

void GameLevel::LevelJackpotCountState::enter()
{
    GameLevel* level = getOwner();
    // With no jackpots, an empty layout shows and phase 0 is kept, which update leaves untouched.
    if (level->jackpotCount < 1) {
        phase = 0;
        timer = 100.0f;
        showLayout("", kEmptyCloseDelay, 0.0f, false, false, true);
        return;
    }
    jackpotsToFire = level->getDataClass()->jackpotBonus;
    // Phase 0 and a negative timer wait for the fade-in.
    timer = -1.0f;
    speed = 1.0f;
    phase = 0;
    showLayout(kLayout, kCloseDelay, kFadeIn, false, false, true);
    if (TextItem* text = screen ? screen->findTextItem("jackpotstring", false) : nullptr)
        text->setNumber(level->jackpotCount, "");
}

void GameLevel::LevelJackpotCountState::onFadedIn()
{
    timer = 1.2f;
    phase = 1;
    // Counting starts 1.2 seconds after the fade-in, once the chest lock pops.
    if (IVornhelmHud* hud = getOwner()->getHud())
        hud->popChestLock();
}

void GameLevel::LevelJackpotCountState::onAction(const std::string& /*action*/)
{
    speed = kHurry;
}

engine::Component* GameLevel::LevelJackpotCountState::splatItem() const
{
    // The attach point is preferred over the jackpot text.
    if (!screen)
        return nullptr;
    if (engine::Component* attach = screen->findComponent("jackpotsplatattach", false))
        return attach;
    return screen->findTextItem("jackpotstring", false);
}

void GameLevel::LevelJackpotCountState::update(float dt)
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    // The HUD comes from the game manager; without a HUD or a screen, the phases do not advance.
    IVornhelmHud* hud = manager ? manager->getHud() : nullptr;
    if (hud && screen) {
        auto countDown = [&] {
            // The hurry speed shortens every phase's wait.
            timer -= dt * speed;
            return timer <= 0.0f;
        };
        switch (phase) {
        case 1:
            if (countDown()) {
                phase = 2;
                hud->openChest();
            }
            break;
        case 2:
            // Without a chest there is nothing to wait for.
            if (hud->isChestOpen() || !hud->hasJackpotChest()) {
                phase = 3;
                timer = 1.0f;
            }
            break;
        case 3:
            if (countDown()) {
                phase = 4;
                timer = 0.5f;
            }
            break;
        case 4:
            if (countDown()) {
                // Example: a jackpotBonus of 3 fires at 0.5, 0.57 and 0.64 seconds into this
                // phase, then moves on. With 0, the first expiry fires nothing and moves on.
                timer = 0.07f;
                if (jackpotsToFire > 0) {
                    --jackpotsToFire;
                    if (engine::Component* at = splatItem())
                        manager->fireEvents("jackpot", worldOffsetOf(at), 0, "");
                }
                if (jackpotsToFire < 1) {
                    phase = 5;
                    timer = 1.0f;
                }
            }
            break;
        case 5:
            if (countDown()) {
                if (engine::Component* at = splatItem()) {
                    const engine::Rect<float>& box = at->getBounds();
                    const engine::Vector2<float> corner = worldOffsetOf(at);
                    // The centre is the world corner plus the bounds' offset plus half their size.
                    const engine::Vector2<float> centre(corner.x + box.left + engine::rectWidth(box) / 2.0f,
                                                        corner.y + box.top + engine::rectHeight(box) / 2.0f);
                    manager->fireEvents("postjackpot", centre, 0, "");
                }
                phase = 6;
                timer = 1.0f;
            }
            break;
        case 6:
            if (countDown()) {
                // The huge timer keeps phase 6 from expiring again after close.
                timer = 100000.0f;
                hud->dropChestLockPop();
                close();
            }
            break;
        default:
            break;
        }
    }
    LayoutState<GameLevel::LevelState>::update(dt);
}

void GameLevel::LevelJackpotCountState::onDone()
{
    getOwner()->choosePostLevelState(this);
}

// --- Money count -------------------------------------------------------------------------------

float GameLevel::LevelCountMoneyState::barTargetFor(float count, float a, float xa, float b, float xb)
{
    // Two ranks of the same cost leave no span to share out.
    if (b <= a)
        return xa;
    // Example: count 150 between a 100 at x 40 and b 300 at x 120 gives t 0.25 and x 60. A count
    // below a gives less than xa, which setUpBar clamps to 0.
    const float t = (count - a) / (b - a);
    return t >= 1.0f ? xb : xa + t * (xb - xa);
}

void GameLevel::LevelCountMoneyState::enter()
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    coinRemainder = 0.0f;
    speed = 1.0f;
    barMoving = false;
    started = false;
    barValue = 0.0f;
    coinFlights.clear();
    showLayout(kLayout, kCloseDelay, kFadeIn, false, false, true);
    // The debug text is optional and is cleared when present.
    debugText = screen ? screen->findTextItem("countupdebugtext", false) : nullptr;
    if (debugText) {
        debugText->setAlpha(1.0f);
        debugText->setString("");
    }
    setUpBar();
    // coinCounts is refilled by value as popCoins takes coins.
    level->coinCounts.clear();
    hurried = false;
    starGrown = false;
    level->musicName = levelClass->buildingMusic;
    level->musicDelay = kBarMusicDelay;
    // Rank markers are reached from the cheapest one up.
    currentRank = 0;
}

void GameLevel::LevelCountMoneyState::setUpBar()
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    const float base = static_cast<float>(levelClass->coinsToComplete);
    countBar = screen ? screen->findComponent(RequiredLayoutItems::kCountUpBar, false) : nullptr;
    // A layout missing the bar or its end markers is a fatal error.
    if (!countBar)
        engine::fatalError("POSTLEVEL LAYOUT NEEDS \"countupbar\"!");
    // The bar starts almost, not exactly, at zero width.
    countBar->setScale(0.000001f, countBar->getScale().y);
    countBar->setBlendMode(1);
    engine::Component* barStart = screen->findComponent(RequiredLayoutItems::kBarStart, false);
    engine::Component* barEnd = screen->findComponent(RequiredLayoutItems::kBarEnd, false);
    if (!barStart || !barEnd)
        engine::fatalError("POSTLEVEL LAYOUT NEEDS BARSTART AND BAREND!");
    // The bar's length is the x distance between its start and end markers.
    barLength = barEnd->getPosition().x - barStart->getPosition().x;

    // The tier's ranks at this level's costs, cheapest first.
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    // Costs and zones are filed under whether the game is untimed.
    const bool untimed = !(manager && manager->isTimedGame());
    ranks.clear();
    if (ILevelHost* host = level->getHost()) {
        host->setBuildingTier(levelClass->buildingTierName);
        host->getTierRanks(ranks);
    }
    const auto costs = levelClass->buildingCosts.find(untimed);
    for (ILevelHost::RankRecord& record : ranks) {
        // Ranks with no cost listed cost 0.
        record.cost = 0;
        if (costs != levelClass->buildingCosts.end()) {
            const auto cost = costs->second.find(record.rankName);
            if (cost != costs->second.end())
                record.cost = cost->second;
        }
    }
    // Cheapest first, with equal costs ordered by rank name.
    std::stable_sort(ranks.begin(), ranks.end(), [](const ILevelHost::RankRecord& l, const ILevelHost::RankRecord& r) {
        return l.cost != r.cost ? l.cost < r.cost : l.rankName < r.rankName;
    });

    // The markers along the bar.
    const auto zones = levelClass->meterZones.find(untimed);
    float start = 0.0f;
    RectangleItem* previous = nullptr;
    float previousX = 0.0f;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        ILevelHost::RankRecord& record = ranks[i];
        // Zone starts are fractions of the bar: the first is 0, and each later one is the previous
        // start plus kDefaultZoneStep unless meterZones gives it. Example: start 0.25 on a bar of
        // 400 puts the marker at x 100.
        float zoneStart = i == 0 ? 0.0f : start + kDefaultZoneStep;
        if (zones != levelClass->meterZones.end()) {
            const auto zone = zones->second.find(record.zoneName);
            if (zone != zones->second.end())
                zoneStart = zone->second;
        }
        start = zoneStart;
        const float x = start * barLength;
        engine::Component* marker = screen->findComponent(record.zoneName, false);
        if (marker)
            marker->setPosition(x, marker->getPosition().y);
        // Each RectangleItem marker is stretched to the next marker, and the last one to the bar's
        // end. A marker that is not a RectangleItem is not stretched.
        if (previous) {
            const engine::Rect<float>& box = previous->getRect();
            previous->setRect(0.0f, 0.0f, x - previousX, engine::rectHeight(box));
        }
        previous = dynamic_cast<RectangleItem*>(marker);
        previousX = x;
        record.zoneX = static_cast<int>(x);
    }
    if (previous) {
        const engine::Rect<float>& box = previous->getRect();
        previous->setRect(0.0f, 0.0f, barLength - previousX, engine::rectHeight(box));
    }

    // Example: base 100, last cost 300 and a bonus star extra of 50 give a maximum of 250; 230
    // coins on the scale give a count of 130.
    const float lastCost = ranks.empty() ? base : static_cast<float>(ranks.back().cost);
    barMaximum = lastCost + levelClass->bonusStarExtraValue - base;
    IVornhelmHud* hud = level->getHud();
    const float onScale = hud ? hud->getCoinValueOnScale() : 0.0f;
    const float count = std::trunc(std::min(barMaximum, onScale - base));

    // The rank the coins above the goal reach, and the bar's stop on its span.
    std::size_t reached = 0;
    // Reached is the last rank whose cost above the base fits in the count, and stays 0 when none
    // fits.
    for (std::size_t i = 0; i < ranks.size(); ++i)
        if (static_cast<float>(ranks[i].cost) - base <= count)
            reached = i;
    if (ranks.empty()) {
        level->buildingFunding = ILevelHost::RankRecord();
        barTarget = barTargetFor(count, 0.0f, 0.0f, barMaximum, barLength);
    } else {
        const ILevelHost::RankRecord& record = ranks[reached];
        if (ILevelHost* host = level->getHost())
            host->fundBuildingTier(record.rankName);
        level->buildingFunding = record;
        // The last rank's span runs to the bar's maximum at the bar's end.
        const bool last = reached + 1 == ranks.size();
        const float a = static_cast<float>(record.cost) - base;
        const float b = last ? barMaximum : static_cast<float>(ranks[reached + 1].cost) - base;
        const float xb = last ? barLength : static_cast<float>(ranks[reached + 1].zoneX);
        barTarget = barTargetFor(count, a, static_cast<float>(record.zoneX), b, xb);
    }
    // Fewer coins than the goal leave the bar where it starts.
    barTarget = std::max(0.0f, barTarget);

    // The scale empties and the bar reaches its stop in "coinmetercounttime".
    const float countTime = std::max(levelClass->coinMeterCountTime, 0.001f);
    // Both rates are set so the coins and the bar finish together in the count time.
    coinRate = static_cast<float>(hud ? hud->getLyingCoins() : 0) / countTime;
    barSpeed = barTarget / countTime;
    coinLand = screen->findComponent("coinland", false);
}

void GameLevel::LevelCountMoneyState::onFadedIn()
{
    // Coins pop only after the fade-in.
    started = true;
    playSounds(getOwner()->getDataClass()->onScaleThrowSounds);
}

void GameLevel::LevelCountMoneyState::onAction(const std::string& /*action*/)
{
    // Hurrying works once; the speed is multiplied a single time.
    if (hurried)
        return;
    hurried = true;
    speed *= kHurry;
}

void GameLevel::LevelCountMoneyState::showBar()
{
    if (!countBar)
        return;
    float width = engine::rectWidth(countBar->getBounds());
    // An image bar uses its surface width rather than its bounds.
    if (auto* image = dynamic_cast<engine::Image*>(countBar.get()))
        if (engine::Surface* surface = image->getSurface())
            width = static_cast<float>(surface->getWidth());
    const float fill = barLength > 0.0f ? std::min(1.0f, barValue / barLength) : 1.0f;
    // Example: a surface 50 wide, bar length 400 and value 200 give a fill of 0.5 and a scale of
    // 4.
    const float scale = width > 0.0f ? barLength / width * fill : 0.0f;
    countBar->setScale(std::max(scale, 0.000001f), countBar->getScale().y);
}

void GameLevel::LevelCountMoneyState::update(float dt)
{
    GameLevel* level = getOwner();
    const float s = speed * dt;
    if (started) {
        // Coins pop at coinRate per scaled second, carrying the fraction.
        const float c = s * coinRate + coinRemainder;
        const float n = std::trunc(c);
        coinRemainder = c - n;
        popCoins(static_cast<int>(n));
        for (auto it = coinFlights.begin(); it != coinFlights.end();) {
            // A landing may run the bar's steps; hold the flight meanwhile.
            RefPtr<CoinFlip> flight = *it;
            // A flight is dropped once its update reports it done.
            if (flight->update(s))
                it = coinFlights.erase(it);
            else
                ++it;
        }
    }
    if (barMoving) {
        // The bar moves only after the first coin lands, and never passes its target.
        float step = barSpeed * s;
        if (barValue + step > barTarget)
            step = barTarget - barValue;
        barValue += step;
        showBar();
        // Ranks are reached in order as the bar passes their marker, several in one frame if the
        // step is large.
        while (currentRank < ranks.size() && static_cast<float>(ranks[currentRank].zoneX) <= barValue) {
            reachRank(ranks[currentRank]);
            ++currentRank;
        }
        // The star grows once, after every rank is reached and the bar is full.
        if (currentRank >= ranks.size() && barValue >= barLength && !starGrown) {
            starGrown = true;
            if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
                manager->startStarGrow(screen ? screen->findGroup("stargrow", false) : nullptr, true, 1.0f);
        }
    }
    IVornhelmHud* hud = level->getHud();
    // Close comes only when no flights remain, the scale is empty, the bar sits at its target, no
    // star grows remain, the count was hurried, and timeOut is below 0.
    if (coinFlights.empty() && !(hud && hud->getLyingCoins() > 0) && barValue == barTarget) {
        IVornhelmGameMgr* manager = getVornhelmGameMgr();
        if (manager)
            manager->clearStarGrows();
        if (!(manager && manager->hasStarGrows()) && hurried && timeOut < 0.0f)
            close();
    }
    LayoutState<GameLevel::LevelState>::update(s);
}

void GameLevel::LevelCountMoneyState::popCoins(int count)
{
    if (count <= 0)
        return;
    GameLevel* level = getOwner();
    IVornhelmHud* hud = level->getHud();
    if (!hud)
        return;
    bool any = false;
    std::string keptType;
    engine::Vector2<float> keptAt;
    int keptValue = 0;
    for (int i = 0; i < count; ++i) {
        std::string type;
        engine::Vector2<float> at;
        int value = 0;
        // Stops early when the scale has no more coins.
        if (!hud->takeScaleCoin(type, at, value))
            break;
        ++level->coinCounts[value];
        // The highest value taken is kept, the first one on ties; one flight stands for all the
        // coins taken in the call.
        if (!any || value > keptValue) {
            keptType = type;
            keptAt = at;
            keptValue = value;
        }
        any = true;
    }
    if (!any)
        return;
    // A hurried count lands at once, without a flight or effects.
    if (hurried) {
        landCoin();
        return;
    }
    // After the star grows, coins are still counted but no longer fly.
    if (starGrown)
        return;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->fireEvents("popacoin", keptAt, 0, "");
    playSounds(level->getDataClass()->soundsOnCoinThrow);
    // Flight speed falls between 275 and 400.
    const float flightSpeed = 400.0f - 125.0f * static_cast<float>(engine::rand()) / 32767.0f;
    // The target is given in the coins layer's frame, since the flight has no parent.
    const engine::Vector2<float> target = worldOffsetOf(coinLand.get()) - worldOffsetOf(coinsLayer());
    RefPtr<CoinFlip> flight = new CoinFlip(keptType, "", keptValue, nullptr, flightSpeed, keptAt, target, 1.0f);
    flight->landed.connect(this, &LevelCountMoneyState::onCoinLanded);
    coinFlights.push_back(flight);
}

void GameLevel::LevelCountMoneyState::onCoinLanded(int /*value*/)
{
    landCoin();
}

void GameLevel::LevelCountMoneyState::landCoin()
{
    // Any landing starts the bar; effects and sounds follow only when not hurried.
    barMoving = true;
    if (hurried)
        return;
    GameLevelClass* levelClass = getOwner()->getDataClass();
    spawnEffectAtComponent(coinLand.get(), levelClass->fxOnCoinLand);
    playSounds(levelClass->soundsOnCoinLand);
}

void GameLevel::LevelCountMoneyState::reachRank(const ILevelHost::RankRecord& record)
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    // The chapter keeps the rank's world points whether or not the screen
    // marks the rank.
    if (manager && !record.worldPointName.empty() && record.worldPoints > 0)
        if (IVornhelmChapter* chapter = manager->getCurrentChapter())
            chapter->setBufferedWorldPoints(record.worldPointName, record.worldPoints);
    // Without an "active" item for the rank, no events fire and nothing is shown.
    engine::Component* active = screen ? screen->findComponent("active" + record.rankName, false) : nullptr;
    if (!active)
        return;
    if (manager)
        manager->fireEvents(record.eventList, worldOffsetOf(active), 0, "");
    active->setAlpha(1.0f);
}

void GameLevel::LevelCountMoneyState::exit()
{
    // Drops the flights and the screen items held, before the layout exits.
    coinFlights.clear();
    countBar = nullptr;
    coinLand = nullptr;
    debugText = nullptr;
    LayoutState<GameLevel::LevelState>::exit();
}

void GameLevel::LevelCountMoneyState::onDone()
{
    // The next state is chosen with the money count marked finished.
    getOwner()->choosePostLevelState(this);
}

void GameLevel::choosePostLevelState(LevelState* previous)
{
    // Each state that ends is recorded; a null previous starts the sequence afresh.
    if (previous)
        finishedStates.insert(previous);
    else
        finishedStates.clear();
    auto notRun = [this](LevelState* state) { return finishedStates.count(state) == 0; };
    auto fadeOut = [this] {
        fadingOut = true;
        fadeTarget = 0.0f;
    };
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    const bool timedGame = manager && manager->isTimedGame();
    LevelState* next = nullptr;
    // A failure fades out and goes to done, or to no state once done has run.
    if (!succeeded) {
        fadeOut();
        next = notRun(doneState.get()) ? doneState.get() : nullptr;
    } else if (isTimed() && notRun(timeCountState.get())) {
        next = timeCountState.get();
    } else if (!timedGame && dataClass->useJackpotChest && notRun(jackpotCountState.get())) {
        next = jackpotCountState.get();
    } else {
        fadeOut();
        if (notRun(countMoneyState.get()))
            next = countMoneyState.get();
        else if (notRun(doneState.get()))
            next = doneState.get();
    }
    // A null next, once every state has run, is passed to changeState as it is.
    changeState(next);
}

// --- Self-destruction --------------------------------------------------------------------------

void GameLevel::selfDestruct()
{
    // Repeat calls while self-destructing do nothing.
    if (getCurrentState() == selfDestructState.get())
        return;
    // The level holds itself alive until the fade ends and SelfDestructState releases it.
    selfReference = this;
    // What the level put into its private set (a lost chest's "timecell")
    // must not answer the next level, made while this one still fades out.
    getDataSetStack().remove(privateDataSet.get());
    if (engine::Engine* e = engine::getEngine())
        e->updateSignal.connect(this, &GameLevel::onSelfDestructUpdate);
    changeState(selfDestructState.get());
}

void GameLevel::onSelfDestructUpdate(engine::UpdateContext* context)
{
    // A missing context gives a zero time step.
    onSelfDestructFrame(context ? context->timeStep : 0.0f);
}

void GameLevel::onSelfDestructFrame(float dt)
{
    // Held for the frame: the state's update may let go of the level.
    RefPtr<GameLevel> keep = this;
    fadeTarget = 0.0f;
    const float fadeTime = dataClass ? dataClass->fadeTime : 0.0f;
    // Example: fadeTime 0.5 with dt 0.1 lowers the fade by 0.2 a frame, so five frames; a fadeTime
    // of 0 or less fades in a single frame.
    const float step = fadeTime > 0.0f ? std::fabs(dt / fadeTime) : 1.0f;
    if (boardFade != fadeTarget)
        setBoardFade(std::max(fadeTarget, boardFade - step));
    if (LevelState* state = getCurrentState())
        state->update(dt);
}

void GameLevel::SelfDestructState::enter()
{
    GameLevel* level = getOwner();
    // The fade target stays at 0 for the whole self-destruction.
    level->fadeTarget = 0.0f;
    // The wheel turns back with the fade (setBoardFade).
    if (level->isTimed())
        if (IVornhelmHud* hud = level->getGameHud())
            hud->resetGameTimer();
}

void GameLevel::SelfDestructState::update(float /*dt*/)
{
    GameLevel* level = getOwner();
    // The release waits until the fade reaches its target, and happens once, while the self
    // reference is still held.
    if (level->boardFade != level->fadeTarget || !level->selfReference)
        return;
    // The signal is disconnected before the last reference may go.
    if (engine::Engine* e = engine::getEngine())
        e->updateSignal.disconnect(level);
    // The last reference may go here: nothing of the level is touched after.
    RefPtr<GameLevel> released = std::move(level->selfReference);
}
