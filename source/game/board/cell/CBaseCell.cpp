/*
 * Implements the behaviour shared by all board cells. The constructor builds three chained
 * image-layer stacks and fills them from the cell class's layer order. Most queries and events go
 * to whichever nested state the state machine holds as current, with a fixed fallback answer when
 * no state is current. The cell finds its level lazily, through its pot or else the game manager,
 * and registers or unregisters itself there. Each update ages the cell and pops it at its drawn
 * lifetime before the state gets its tick, and a click during a click frenzy skips the state and
 * goes straight to a gold reward.
 */
#include "source/game/board/cell/CBaseCell.h"

#include "engine/Container.h"
#include "engine/FatalError.h"
#include "engine/Random.h"
#include "resources/ParticleSystem.h"
#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/IVornhelmTooltip.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IPot.h"
#include "source/game/board/IUnlockProcessor.h"
#include "source/game/board/IdentityTag.h"
#include "source/game/board/PLMTierInstance.h"
#include "source/game/board/PathLengthMeter.h"
#include "source/game/board/cell/CondemnedState.h"
#include "source/game/board/cell/FadeSwitchingState.h"
#include "source/game/board/cell/FallingState.h"
#include "source/game/board/cell/IdleState.h"
#include "source/game/board/cell/InactiveState.h"
#include "source/game/board/cell/PreviewingState.h"
#include "source/game/board/cell/RewardState.h"
#include "source/game/board/cell/RotatingState.h"
#include "source/game/board/cell/SparkleWaitingState.h"
#include "source/game/board/cell/TimeBombState.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/MouseCursorMgr.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Runs inside the member-initializer list, so the base class and the lifetime draw that follow
// never read through a null class; a null class ends the program with a fatal error instead.
CellClass* requireClass(CellClass* cellClass)
{
    if (!cellClass)
        engine::fatalError("A CELL NEEDS ITS CELL CLASS");
    return cellClass;
}

} // namespace

// The lifetime is drawn once between the class's two lifetime bounds. Each state object is created
// here and owned for the cell's whole life, so getStateByName can hand out raw pointers to them.
CBaseCell::CBaseCell(CellClass* cellClass)
    : VornhelmClassInstance<CellClass>(requireClass(cellClass)),
      lifetime_(engine::randomFloat(cellClass->lifetime.first, cellClass->lifetime.second)),
      identityTag_(nextIdentityTag()),
      rotateSpeed_(cellClass->rotateSpeed),
      inactiveState_(std::make_unique<InactiveState>()),
      idleState_(std::make_unique<IdleState>()),
      rotatingState_(std::make_unique<RotatingState>()),
      fallingState_(std::make_unique<FallingState>()),
      condemnedState_(std::make_unique<CondemnedState>()),
      timeBombState_(std::make_unique<TimeBombState>()),
      previewingState_(std::make_unique<PreviewingState>()),
      sparkleWaitingState_(std::make_unique<SparkleWaitingState>()),
      rewardState_(std::make_unique<RewardState>()),
      fadeSwitchingState_(std::make_unique<FadeSwitchingState>()),
      stateMachine_(this)
{
    setLayerCount(kLayerCount);
    // The stacks are created in a local array and added to the matching layer's scene item when
    // that item is a container. They are then linked 0 to 1 to 2, and only the first is kept in a
    // member.
    RefPtr<CellImageLayerStack> stacks[kLayerCount];
    for (int i = 0; i < kLayerCount; ++i) {
        stacks[i] = new CellImageLayerStack;
        if (auto* layer = dynamic_cast<engine::Container*>(getLayerItem(i)))
            layer->addChild(stacks[i]->getSceneItem());
    }
    for (int i = 0; i + 1 < kLayerCount; ++i)
        stacks[i]->setNext(stacks[i + 1]);
    imageStack_ = stacks[0];
    // Every stack in the chain, not only the first, is given the cell as its host.
    for (const RefPtr<CellImageLayerStack>& stack : stacks)
        stack->setHost(this);
    // The layers before "path" go under the path, "path" alone into the
    // path layer, the ones after it over the path.
    int current = 0;
    // For a layer order of shadow, path, glow: shadow lands in stack 0, path moves current to 1
    // and lands there, then current moves to 2, so glow lands in stack 2. Later layers also land
    // in 2, because current never passes kLayerCount minus one. Names missing from the class's
    // layer map are skipped without moving current.
    for (const std::string& name : cellClass->layerOrder) {
        const auto it = cellClass->layers.find(name);
        if (it == cellClass->layers.end())
            continue;
        const bool isPath = name == "path";
        if (isPath && current + 1 < kLayerCount)
            ++current;
        stacks[current]->addLayer(name, it->second.get());
        if (isPath && current + 1 < kLayerCount)
            ++current;
    }
    imageStack_->setImageState("normal");
}

CBaseCell::~CBaseCell()
{
    // A tooltip does not count its focus: the one the cell holds, and any
    // other still queued for it, forget the cell before it is gone (they may
    // wait in the game manager's queue for a board that is long released).
    releaseTooltipFocus(this, tooltip_.get());
    tooltip_ = nullptr;
    // When skipLevelUnregister was called the level is left alone; otherwise the cached level, or
    // the game manager's current normal level, is told the cell is no longer pending and is going
    // away.
    if (!skipLevelUnregister_)
        unregisterFromLevel();
    notifyCursor(false);
}

RefPtr<CBaseCell> CBaseCell::selfReference()
{
    // Callers keep the result in a local (update, onMouseWheel), so the cell outlives a pop or
    // click that releases it during the call.
    return getRefCount() > 0 ? this : nullptr;
}

CBaseCell::GameCellState* CBaseCell::getCurrentState() const
{
    return static_cast<GameCellState*>(stateMachine_.getCurrentState());
}

// A member-function pointer lets every boolean query share one null check. The fallback differs
// per caller: isIdle answers true with no state, while isIdleAndAlone answers false.
bool CBaseCell::askState(bool (GameCellState::*query)(), bool withoutState) const
{
    GameCellState* state = getCurrentState();
    return state ? (state->*query)() : withoutState;
}

void CBaseCell::enterState(GameCellState* state)
{
    stateMachine_.changeState(state);
}

// The time bomb state has no name here; only startTimeBomb reaches it.
CBaseCell::GameCellState* CBaseCell::getStateByName(const std::string& name)
{
    if (name == "idle")
        return idleState_.get();
    if (name == "rotate")
        return rotatingState_.get();
    if (name == "falling")
        return fallingState_.get();
    if (name == "condemned")
        return condemnedState_.get();
    if (name == "inactive")
        return inactiveState_.get();
    if (name == "preview")
        return previewingState_.get();
    if (name == "sparklewaiting")
        return sparkleWaitingState_.get();
    if (name == "reward")
        return rewardState_.get();
    if (name == "fadeswitch")
        return fadeSwitchingState_.get();
    return nullptr;
}

CBaseCell::GameCellState* CBaseCell::changeState(const std::string& name)
{
    GameCellState* state = getStateByName(name);
    if (state)
        enterState(state);
    return state;
}

INormalGameLevel* CBaseCell::currentNormalLevel()
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    IGameLevel* level = manager ? manager->currentLevel() : nullptr;
    return level ? level->asNormalLevel() : nullptr;
}

// --- level and pot ------------------------------------------------------------------------------

INormalGameLevel* CBaseCell::getLevel()
{
    // The level is cached on the first success. A pot with no level leaves level_ null, so a later
    // call asks again.
    if (!level_ && pot_)
        level_ = pot_->getLevel();
    return level_;
}

void CBaseCell::forgetLevel()
{
    levelReleased_ = true;
    level_ = nullptr;
}

void CBaseCell::unregisterFromLevel()
{
    // Prefers the cached level without going through the pot, then the game manager's current
    // normal level; with neither there is nothing to unregister.
    INormalGameLevel* level = level_ ? level_ : currentNormalLevel();
    if (!level)
        return;
    level->setCellPending(this, false);
    level->onCellGoingAway(this);
}

void CBaseCell::attachToPot()
{
    INormalGameLevel* level = getLevel();
    if (!level)
        engine::fatalError("ATTACHING WITH NO LEVEL");
    // A cell passing through on its fall registers where it comes to rest;
    // one that cannot fall rests here.
    if (needsLevelRegistration_ && !(canFall() && canFallToward(Direction::down))) {
        level->announceCell(this);
        needsLevelRegistration_ = false;
    }
    // A freshly attached cell with no state yet is put into idle through resetToNormal.
    if (!getCurrentState())
        resetToNormal();
}

void CBaseCell::detachFromPot()
{
    // The cursor request is withdrawn before the pot is forgotten.
    notifyCursor(false);
    pot_ = nullptr;
}

void CBaseCell::notifyCursor(bool on)
{
    IVornhelmApp* app = getVornhelmApp();
    MouseCursorMgr* cursors = app ? app->getMouseCursorMgr() : nullptr;
    // Nothing is requested when the app has no cursor manager or the class opts out. Otherwise two
    // cursor states are requested or withdrawn together: the generic overcell and one keyed by the
    // class name.
    if (!cursors || !dataClass->notifyMouseCursorMgr)
        return;
    cursors->requestCursor(this, on, "overcell");
    cursors->requestCursor(this, on, "cellclass:" + dataClass->name);
}

bool CBaseCell::canFallToward(const Direction& direction)
{
    // True only when a host pot exists in that direction and holds nothing.
    IPot* below = pot_ ? pot_->getNearestHostPot(direction) : nullptr;
    return below && !below->getContents();
}

// --- update -------------------------------------------------------------------------------------

void CBaseCell::update(float seconds)
{
    // Held for the whole update, because pop or the state's update may release the cell.
    const RefPtr<CBaseCell> keep = selfReference();
    // settleCountdown_ starts at 1, so isSettled reports a new cell unsettled until its first
    // update has run.
    if (settleCountdown_ > 0)
        --settleCountdown_;
    // A sound plays only on the change into clashing, with the low or high event picked by the
    // flag set alongside it. Leaving a clash plays nothing and only updates clashShown_.
    if (clashing_ != clashShown_) {
        if (clashing_)
            playSounds(clashLow_ ? "clashlow" : "clashhigh");
        clashShown_ = clashing_;
    }
    imageStack_->update(seconds);
    age_ += seconds;
    // Once the age reaches the lifetime, the cell pops and its state gets no update this tick.
    if (age_ >= lifetime_) {
        pop();
        return;
    }
    if (GameCellState* state = getCurrentState())
        state->update(seconds);
}

// --- clicks and the mouse -----------------------------------------------------------------------

void CBaseCell::click(bool rightButton)
{
    // With debug actions allowed and ctrl held, a right click pops the cell and a left click does
    // nothing; normal handling is skipped either way.
    VornhelmDebugManager* debug = getVornhelmDebugManager();
    if (debug && debug->debugActionsAllowed && debug->ctrlDown) {
        if (rightButton)
            pop();
        return;
    }
    onClick(rightButton);
}

void CBaseCell::onClick(bool rightButton)
{
    GameCellState* state = getCurrentState();
    // A cell already in its reward passes clicks to the reward state, even during a frenzy.
    if (state && state->isInReward()) {
        state->onClick(rightButton);
        return;
    }
    INormalGameLevel* level = getLevel();
    // Outside a click frenzy, or with no level, the click goes only to the current state, if there
    // is one.
    if (!level || !level->isClickFrenzy()) {
        if (state)
            state->onClick(rightButton);
        return;
    }
    popSoundEvent_.clear();
    PathLengthMeter* meter = level->getPathLengthMeter();
    PLMTierInstance* tier = meter ? meter->getCurrentTier() : nullptr;
    // Capped once the last tier's lit ranks (one more than the index of the
    // top one) reach one short of its ranks: the click that fills the meter.
    const bool capped = tier && meter->isLastTier(tier) && tier->getRank() + 1 >= tier->getRankCount() - 1;
    // With five ranks, a tier at rank 3 gives 4 >= 4 and plays the capped sound; at rank 2 it
    // gives 3 and plays the plain frenzy click.
    playSounds(capped ? "frenzyclick_metercapped" : "frenzyclick");
    // Moves the meter at most once between resets of the cell, and only for classes that advance
    // it.
    advancePathMeter();
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    if (IVornhelmHud* hud = manager ? manager->getHud() : nullptr)
        hud->fireFrenzyClickEvent(this);
    // The class's frenzy reward name wins, and an empty one falls back to frenzyreward;
    // getRewardName then returns this value.
    rewardNameOverride_ = dataClass->frenzyReward.empty() ? "frenzyreward" : dataClass->frenzyReward;
    extraReward_ = true;
    setImageCondition("clickfrenzy_reward", true);
    // Gold becomes both the reward and the energize colour. The reward state is entered unless the
    // cell is already in one.
    startReward("gold");
    level->onFrenzyCellRewarded(this);
}

void CBaseCell::onMouseWheel(int notches)
{
    INormalGameLevel* level = getLevel();
    // Wheel turns are ignored without a level and during a frenzy. Each notch becomes one full
    // click, so the debug ctrl handling in click applies to them too.
    if (!level || level->isClickFrenzy())
        return;
    const RefPtr<CBaseCell> keep = selfReference();
    // Towards the player (negative) turns clockwise.
    for (int i = 0; i < std::abs(notches); ++i)
        click(notches < 0);
}

void CBaseCell::highlightLayer(int layer, bool on)
{
    // Only smoothing and scale change, between kHoverScale and 1.
    if (engine::Component* item = getLayerItem(layer)) {
        item->setSmoothing(on);
        item->setScale(on ? kHoverScale : 1.0f);
    }
}

void CBaseCell::onMouseOver()
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    // A covered board takes no hover at all.
    if (manager && manager->isBoardCovered())
        return;
    GameCellState* state = getCurrentState();
    // Hover starts once, and only while the cell is previewing, idle or rotating. Layers 0 and 2
    // scale up when the class asks for it; the path layer is not highlighted here.
    const bool accepts = isPreviewing() || (state && (state->isIdle() || state == rotatingState_.get()));
    if (mouseOver_ || !accepts)
        return;
    notifyCursor(true);
    mouseOver_ = true;
    if (dataClass->scaleUnderPathOnMouseOver)
        highlightLayer(0, true);
    if (dataClass->scaleOverPathOnMouseOver)
        highlightLayer(2, true);
    INormalGameLevel* level = getLevel();
    setImageCondition("clickfrenzy_hover", level && level->isClickFrenzy());
    setImageCondition("mouseover", true);
}

void CBaseCell::onMouseOut()
{
    // Guarded by mouseOver_, so an out without a matching over does nothing; otherwise it undoes
    // each change onMouseOver made.
    if (!mouseOver_)
        return;
    notifyCursor(false);
    mouseOver_ = false;
    if (dataClass->scaleUnderPathOnMouseOver)
        highlightLayer(0, false);
    if (dataClass->scaleOverPathOnMouseOver)
        highlightLayer(2, false);
    setImageCondition("clickfrenzy_hover", false);
    setImageCondition("mouseover", false);
}

bool CBaseCell::isHoldingHover()
{
    // A cell in a side pot never holds hover; elsewhere the mouse being over it or a hold keeps
    // it.
    if (pot_ && pot_->isSidePot())
        return false;
    return mouseOver_ || held_ > 0;
}

// --- states as the game asks for them -----------------------------------------------------------

bool CBaseCell::setImageCondition(const std::string& name, bool on)
{
    return imageStack_->setCondition(name, on);
}

bool CBaseCell::isAwaitingReward()
{
    return askState(&GameCellState::isAwaitingReward, false);
}

bool CBaseCell::canSwitch()
{
    GameCellState* state = getCurrentState();
    // Switching needs the class's permission plus either no state or an idle one.
    return dataClass->cellSwitchAllowed && (!state || state->isIdle());
}

bool CBaseCell::isIdle()
{
    return askState(&GameCellState::isIdle, true);
}

bool CBaseCell::isIdleAndAlone()
{
    return askState(&GameCellState::isIdle, false);
}

bool CBaseCell::isPreviewing()
{
    return askState(&GameCellState::isPreviewing, false);
}

bool CBaseCell::canPreview()
{
    return askState(&GameCellState::canPreview, false);
}

bool CBaseCell::isFalling()
{
    return askState(&GameCellState::isFalling, false);
}

bool CBaseCell::isFadeSwitching()
{
    return askState(&GameCellState::isFadeSwitching, false);
}

bool CBaseCell::isRewardSequenceDone()
{
    return askState(&GameCellState::isRewardSequenceDone, true);
}

void CBaseCell::sparkle()
{
    if (GameCellState* state = getCurrentState())
        state->sparkle();
}

void CBaseCell::armRewardFinish()
{
    if (GameCellState* state = getCurrentState())
        state->armRewardFinish();
}

void CBaseCell::notifyStateHook(void* argument)
{
    if (GameCellState* state = getCurrentState())
        state->notify(argument);
}

void CBaseCell::setRewardEndDelay(float seconds)
{
    if (GameCellState* state = getCurrentState())
        state->setRewardEndDelay(seconds);
}

void CBaseCell::interruptState(const std::string& colour)
{
    if (GameCellState* state = getCurrentState())
        state->interrupt(colour);
}

bool CBaseCell::joinUnlockProcessor(IUnlockProcessor*)
{
    // The answer comes from the current state's canInterrupt, and is false with no state.
    return askState(&GameCellState::canInterrupt, false);
}

bool CBaseCell::canBeZappedByMedusa()
{
    GameCellState* state = getCurrentState();
    return state && state->isFree() && dataClass->canMedusaZap;
}

bool CBaseCell::isFixed()
{
    GameCellState* state = getCurrentState();
    // A cell is fixed when its class cannot fall or its state is busy; with no state only the
    // class decides.
    return !dataClass->canFall || (state && state->isBusy());
}

void CBaseCell::fall(const Direction& direction)
{
    if (isFixed())
        return;
    // A fixed cell ignores fall. Otherwise the falling state is entered first and then given its
    // direction.
    if (GameCellState* falling = changeState("falling"))
        falling->setFallDirection(direction);
}

bool CBaseCell::isSettled(int)
{
    GameCellState* state = getCurrentState();
    // Settled needs no hover, no hold, the starting countdown spent, no blockers and an idle
    // state.
    return !mouseOver_ && held_ == 0 && settleCountdown_ <= 0 && settleBlockers_.empty() && state &&
           state->isIdle();
}

void CBaseCell::setSettleBlocker(const void* blocker, bool add)
{
    // Blockers are kept as a set of addresses, so a blocker added twice is gone after one removal.
    if (add)
        settleBlockers_.insert(blocker);
    else
        settleBlockers_.erase(blocker);
}

void CBaseCell::setClashing(bool clashing, bool low)
{
    // Only records the flags; update plays the sound on a later tick when the clash begins.
    clashing_ = clashing;
    clashLow_ = low;
}

void CBaseCell::resetToNormal()
{
    // A falling cell keeps its fall and everything else returns to idle. Clearing
    // pathMeterAdvanced_ lets the next reward advance the path meter again.
    if (!isFalling())
        changeState("idle");
    pathMeterAdvanced_ = false;
    sparkleCrossed_ = false;
    rewardColour_.clear();
    imageDirty_ = true;
    imageStack_->setImageState("normal");
    setImageCondition("normal", true);
}

void CBaseCell::startTimeBomb(float minimum, float maximum)
{
    enterState(timeBombState_.get());
    // The timer range is set after the state has been entered.
    timeBombState_->setTimer(minimum, maximum);
}

// --- previews, rewards and the path meter -------------------------------------------------------

void CBaseCell::startPreview(IUnlockProcessor* processor)
{
    // A second start while previewing is ignored, so the first processor's colours and image
    // classes stay.
    if (isPreviewing())
        return;
    if (INormalGameLevel* level = getLevel())
        level->setCellUnlockProcessor(this, processor);
    // A null processor is still registered with the level, and the cell still enters preview,
    // keeping the image classes and colour it had before.
    if (processor) {
        previewImageClass_ = processor->getPreviewImageClass();
        rewardColour_ = processor->getRewardColour();
        sparkleImageClass_ = processor->getSparkleImageClass();
    }
    changeState("preview");
}

void CBaseCell::endPreview()
{
    // The level is told the board changed and forgets the processor even when the cell is not
    // previewing; only a previewing cell returns to idle.
    if (INormalGameLevel* level = getLevel()) {
        level->markBoardChanged(getDebugName() + " end preview");
        level->clearCellUnlockProcessor(this);
    }
    if (isPreviewing())
        changeState("idle");
}

IUnlockProcessor* CBaseCell::getUnlockProcessor()
{
    INormalGameLevel* level = getLevel();
    return level ? level->getCellUnlockProcessor(this) : nullptr;
}

void CBaseCell::startReward(const std::string& colour)
{
    // An empty colour keeps the colours already set, such as the one a preview took from its
    // processor.
    if (!colour.empty()) {
        rewardColour_ = colour;
        energizeColour_ = colour;
    }
    GameCellState* state = getCurrentState();
    if (!state || !state->isInReward())
        changeState("reward");
}

void CBaseCell::advancePathMeter()
{
    // pathMeterAdvanced_ is set even when the class does not advance the meter or there is no
    // level, so the call counts once until resetToNormal clears it.
    if (pathMeterAdvanced_)
        return;
    if (dataClass->advancesPathMeter)
        if (INormalGameLevel* level = getLevel())
            level->advancePathMeter();
    pathMeterAdvanced_ = true;
}

bool CBaseCell::advancesPathMeter()
{
    return dataClass->advancesPathMeter;
}

// --- sounds -------------------------------------------------------------------------------------

void CBaseCell::playSounds(const std::string& eventName)
{
    IVornhelmApp* app = getVornhelmApp();
    const auto it = dataClass->sounds.find(eventName);
    if (!app || it == dataClass->sounds.end())
        return;
    // Each sound of the event plays at its own volume with a pitch drawn between its two bounds;
    // null entries are skipped.
    for (const RefPtr<CellSoundEvent>& sound : it->second)
        if (sound)
            app->playSound(sound->sound, sound->volume, engine::randomFloat(sound->pitch.first, sound->pitch.second));
}

void CBaseCell::playLayerSounds(const std::string& eventName)
{
    playSounds(eventName);
}

void CBaseCell::findLayerSounds(const std::string& eventName)
{
    (void)dataClass->sounds.find(eventName);
}

// --- the rest of the game's questions -----------------------------------------------------------

std::string CBaseCell::getCloneSpawn()
{
    return dataClass->cloneSpawn;
}

bool CBaseCell::isIndestructible()
{
    return dataClass->indestructable;
}

bool CBaseCell::canBeCrushedByMinotaur()
{
    return dataClass->minotaurCrushable && !isIndestructible() && !isAwaitingReward() && !isPreviewing();
}

bool CBaseCell::canFall()
{
    return dataClass->canFall;
}

bool CBaseCell::countsInPathLength()
{
    return dataClass->countInPathLength;
}

void CBaseCell::setRewardOrigin(float x, float y)
{
    rewardOrigin_ = {x, y};
    rewardOriginUnset_ = false;
}

std::string CBaseCell::getDebugName()
{
    // A cell with no pot reports -1 for both, e.g. name/(-1,-1).
    int column = -1, row = -1;
    if (pot_)
        pot_->getBoardPosition(column, row);
    char position[40];
    std::snprintf(position, sizeof position, "/(%d,%d)", column, row);
    return dataClass->name + position;
}

std::string CBaseCell::getStateName()
{
    GameCellState* state = getCurrentState();
    return state ? state->getDebugName() : std::string("none");
}

// --- the tooltip --------------------------------------------------------------------------------

void CBaseCell::setTooltip(IVornhelmTooltip* tooltip)
{
    tooltip_ = tooltip;
}

void CBaseCell::clearTooltip(IVornhelmTooltip*)
{
    // Drops the held tooltip, whichever tooltip makes the call.
    tooltip_ = nullptr;
}

engine::Vector2<float>& CBaseCell::getTooltipPosition(engine::Vector2<float>& out)
{
    // The tooltip anchors at the cell's centre. The position is written into the caller's vector,
    // and that same vector is returned.
    out = getCenter();
    return out;
}
