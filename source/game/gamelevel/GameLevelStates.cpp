// The bodies of the level's states (GameLevelStates.h), the frenzy's
// rewarded cells and the self-destruction.
#include "source/game/gamelevel/GameLevelStates.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/UpdateContext.h"
#include "source/data/MessageMap.h"
#include "source/game/ILevelHost.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/board/IPot.h"
#include "source/game/users/VornhelmUserData.h"
#include "source/tools/ILayeredSceneObject.h"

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
    ISceneObject* cells = board->getLayer(Gameboard::kCellLayer);
    const engine::Component* item = cells ? cells->getSceneItem() : nullptr;
    const engine::Vector2<float> origin = item ? item->getWorldPosition() : board->getWorldPosition();
    return {static_cast<float>(point.x - static_cast<int>(origin.x)),
            static_cast<float>(point.y - static_cast<int>(origin.y))};
}

// The board's pots take the play states' mouse input.
void clickPot(GameLevel* level, const engine::Vector2<int>& point, int button)
{
    Gameboard* board = level->getBoard();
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
    if (IPot* pot = board ? board->getPotAt(boardPoint(board, point)) : nullptr)
        pot->mouseWheel(delta / 120);
}

void dispatchMessage(const std::string& name)
{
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
    playSounds(levelClass->levelPresentSounds);
    level->setBoardFadeTarget(1.0f);
    if (Gameboard* board = level->getBoard())
        board->update(0.003f);
    level->recomputePaths();
    if (ILevelHost* host = level->getHost())
        host->resetBuilding();
    // A pop asked for before the level runs must not take the level's screens.
    if (IVornhelmApp* app = getVornhelmApp())
        app->clearPendingPops();
    showLayout("", levelClass->fadeTime + levelClass->warmupTime, 0.5f, false, false, true);
}

void GameLevel::LevelIntroState::onDone()
{
    GameLevel* level = getOwner();
    if (level->playTipScreen)
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
            manager->pushScreen(level->playTipScreen.get());
    level->changeState(level->playState.get());
}

// --- Play ------------------------------------------------------------------------------------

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
    } else {
        settleTimer -= dt;
        waited = true;
    }
    const bool settled = settleTimer <= 0.0f;

    if (settled && level->chestTapPending) {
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

    const bool countable =
        settled && static_cast<int>(level->energyCells.size()) >= levelClass->desiredEndpoints;
    if (hud)
        hud->setTimerRunning(countable && timed);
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
    level->boardQuiet = false;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->clearStarGrows();
    level->showScreenItem("frenzybacking", false, 0.0f);
    level->showScreenItem("normalbacking", true, 1.0f);
}

void GameLevel::LevelClickFrenzyState::update(float dt)
{
    GameLevel* level = getOwner();
    if (level->pathMeter)
        level->pathMeter->update(dt);
    level->settleBoard(dt, false, false);
}

void GameLevel::LevelClickFrenzyState::onMouseDown(const engine::Vector2<int>& point, int button)
{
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
    if (!cell)
        return;
    if (hud)
        hud->onFrenzyClick();
    frenzyRewardedCells.insert(cell);
    if (frenzyRewardedCells.size() < pathCells.size())
        return;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr()) {
        ILayeredSceneObject* object = cell->asLayeredSceneObject();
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
    for (IGameCell* cell : GameCellSet(level->allCells))
        cell->setImageCondition("clickfrenzy_hover", false);
    timer = 1.3f;
    firstPhase = true;
    // Rewarded cells that left the board meanwhile are not armed.
    for (IGameCell* cell : GameCellSet(level->frenzyRewardedCells)) {
        if (level->allCells.count(cell) == 0)
            continue;
        cell->setRewardFinishDelay(randomUpTo(0.1f));
        cell->armRewardFinish();
    }
    if (IVornhelmHud* hud = level->getHud())
        hud->setTimerRunning(false);
}

void GameLevel::LevelClickFrenzyCooldownState::update(float dt)
{
    GameLevel* level = getOwner();
    if (level->pathMeter)
        level->pathMeter->update(dt);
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
    level->succeeded = hud && hud->getExpectedCoins() >= hud->getCoinGoal();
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
        level->recomputePaths();
    }
    waitTimer -= dt;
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
    level->pickRandomPots(1, pots, nullptr, nullptr);
    for (IPot* pot : pots) {
        IPotContents* contents = pot->getContents();
        if (IGameCell* cell = contents ? contents->asGameCell() : nullptr)
            cell->switchOnLevelDone(kThawDelay, kThawSpeed);
    }
}

void GameLevel::LevelCoolDownState::onDone()
{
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

// --- Post-level counting -----------------------------------------------------------------------

void GameLevel::LevelTimeCountState::enter()
{
    showLayout("", 0.0f, 0.0f, false, false, true);
}

void GameLevel::LevelTimeCountState::onDone()
{
    getOwner()->choosePostLevelState(this);
}

void GameLevel::LevelJackpotCountState::enter()
{
    showLayout("", 0.0f, 0.0f, false, false, true);
}

void GameLevel::LevelJackpotCountState::onDone()
{
    getOwner()->choosePostLevelState(this);
}

void GameLevel::LevelCountMoneyState::enter()
{
    showLayout("", 0.0f, 0.0f, false, false, true);
}

void GameLevel::LevelCountMoneyState::onDone()
{
    getOwner()->choosePostLevelState(this);
}

void GameLevel::choosePostLevelState(LevelState* previous)
{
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
    changeState(next);
}

// --- Self-destruction --------------------------------------------------------------------------

void GameLevel::selfDestruct()
{
    if (getCurrentState() == selfDestructState.get())
        return;
    selfReference = this;
    if (engine::Engine* e = engine::getEngine())
        e->updateSignal.connect(this, &GameLevel::onSelfDestructUpdate);
    changeState(selfDestructState.get());
}

void GameLevel::onSelfDestructUpdate(engine::UpdateContext* context)
{
    onSelfDestructFrame(context ? context->timeStep : 0.0f);
}

void GameLevel::onSelfDestructFrame(float dt)
{
    // Held for the frame: the state's update may let go of the level.
    RefPtr<GameLevel> keep = this;
    fadeTarget = 0.0f;
    const float fadeTime = dataClass ? dataClass->fadeTime : 0.0f;
    const float step = fadeTime > 0.0f ? std::fabs(dt / fadeTime) : 1.0f;
    if (boardFade != fadeTarget)
        setBoardFade(std::max(fadeTarget, boardFade - step));
    if (LevelState* state = getCurrentState())
        state->update(dt);
}

void GameLevel::SelfDestructState::enter()
{
    GameLevel* level = getOwner();
    level->fadeTarget = 0.0f;
    if (level->isTimed())
        if (IVornhelmHud* hud = level->getHud())
            hud->resetGameTimer();
}

void GameLevel::SelfDestructState::update(float /*dt*/)
{
    GameLevel* level = getOwner();
    if (level->boardFade != level->fadeTarget || !level->selfReference)
        return;
    if (engine::Engine* e = engine::getEngine())
        e->updateSignal.disconnect(level);
    // The last reference may go here: nothing of the level is touched after.
    RefPtr<GameLevel> released = std::move(level->selfReference);
}
