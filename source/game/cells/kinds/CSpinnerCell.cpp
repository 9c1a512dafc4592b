/*
 * Drives the spinner's timing. onClick puts back the class rotate speed and starts the click
 * pause. Each update decides whether the pause may run. runPause counts it down and, during its
 * last "shaketime" seconds, shakes the layers under and over the path to a countdown sound. Once
 * the pause is over and the cell is idle, runPause sets off an automatic turn at
 * "autorotatespeed". isSettled keeps the board unsettled while the spinner shakes.
 */
#include "source/game/cells/kinds/CSpinnerCell.h"

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/SoundHandle.h"
#include "source/data/CellClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/board/cell/GameCellState.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"

#include <algorithm>

CSpinnerCell::CSpinnerCell(CellClass* cellClass)
    : CNormalCell(cellClass),
      clickPauseTime_(cellClass->attributes.getFloat("clickpausetime", 5.0f)),
      autoRotateSpeed_(cellClass->attributes.getFloat("autorotatespeed", cellClass->rotateSpeed)),
      shakeTime_(cellClass->attributes.getFloat("shaketime", 2.0f)),
      shakeMagnitude_(cellClass->attributes.getFloat("shakemagnitude", 2.0f))
{
}

CSpinnerCell::~CSpinnerCell() = default;

void CSpinnerCell::onClick(bool rightButton)
{
    // A click clears the spin and shake display and goes back to the class speed, so the player's
    // own turn runs at normal speed.
    rotateSpeed_ = dataClass->rotateSpeed;
    pauseTimer_ = clickPauseTime_;
    setImageCondition("spinning", false);
    spinningShown_ = false;
    keepRotating_ = false;
    GameCellState* state = getCurrentState();
    // When the cell is idle or previewing, the click goes to the base cell as usual.
    if (!state || state->isIdle() || state->isPreviewing()) {
        CNormalCell::onClick(rightButton);
        return;
    }
    // A turn in progress: a right click would only add to it; a left one
    // takes back the side just queued and one more.
    if (rightButton)
        return;
    // Keeps the cell alive across the two base clicks that follow.
    const RefPtr<CBaseCell> keep = selfReference();
    CNormalCell::onClick(false);
    CNormalCell::onClick(false);
}

void CSpinnerCell::placeShakenLayers(const engine::Vector2<float>& offset)
{
    for (int layer : {0, 2})
        if (engine::Component* item = getLayerItem(layer))
            item->setPosition(offset);
}

void CSpinnerCell::stopCountdown()
{
    if (countdownSound_) {
        countdownSound_->stop();
        countdownSound_ = nullptr;
    }
}

void CSpinnerCell::runPause(float seconds, bool wasShaking)
{
    // Taken before the decrement. It is true when the pause had not yet reached the shake window,
    // so a fresh shake starts a new countdown sound; a shake that comes back after a break resumes
    // the paused sound instead.
    const bool fromAbove = shakeTime_ <= pauseTimer_;
    pauseTimer_ -= seconds;
    if (pauseTimer_ <= 0.0f)
        countdownSound_ = nullptr;  // it plays on to its end
    // The shake window is the open interval from 0 to shaketime. With shaketime 2 and
    // clickpausetime 5, shaking runs from 3 s after the click until the pause ends.
    shaking_ = pauseTimer_ > 0.0f && pauseTimer_ < shakeTime_;
    if (shaking_) {
        if (!wasShaking) {
            setImageCondition("shaking", true);
            if (fromAbove) {
                IVornhelmApp* app = getVornhelmApp();
                countdownSound_ = app ? app->playSound("spinnercountdown", 1.0f, 1.0f) : nullptr;
            } else if (countdownSound_) {
                countdownSound_->play();
            }
        }
        holdNetwork();
        // Half strength at the start, full strength halfway through.
        const float strength = std::min(1.0f, 1.5f - pauseTimer_ / shakeTime_);
        placeShakenLayers(engine::randomVector(strength * shakeMagnitude_));
    }
    GameCellState* state = getCurrentState();
    // After the pause the automatic turn still waits for the cell to be idle, and this check
    // repeats on every update until it is.
    if (state && state->isIdle() && pauseTimer_ <= 0.0f) {
        if (!spinningShown_) {
            setImageCondition("spinning", true);
            spinningShown_ = true;
        }
        stopCountdown();
        rotateSpeed_ = autoRotateSpeed_;
        shaking_ = false;
        keepRotating_ = true;
        // The automatic turn is issued as a right click through the base cell.
        CNormalCell::onClick(true);
    }
}

void CSpinnerCell::update(float seconds)
{
    INormalGameLevel* level = getLevel();
    if (!level)
        return;
    IGameLevel* game = level->asGameLevel();
    const bool playEnded = game && game->isPlayOver();
    // Once play is over, nothing pauses or shakes, but the base update still runs below.
    if (playEnded) {
        keepRotating_ = false;
    } else if (!pathMeterAdvanced_ && !isFalling() && !level->isClickFrenzy()) {
        // Awaiting a reward stops the spinner for good: stopped_ is never set back to false here.
        if (isAwaitingReward())
            stopped_ = true;
        const bool wasShaking = shaking_;
        if (stopped_ || isPreviewing())
            shaking_ = false;
        else
            runPause(seconds, wasShaking);
        // The shaking condition is set only when the state changes.
        if (shaking_ != wasShaking)
            setImageCondition("shaking", shaking_);
        if (!shaking_) {
            // Outside a shake the layers go back to rest. The countdown sound is paused rather
            // than stopped, so runPause can resume it.
            placeShakenLayers({0.0f, 0.0f});
            if (countdownSound_)
                countdownSound_->pause();
        }
    }
    // The keep reference is one of the counted references, which is why the check below needs a
    // count above one.
    const RefPtr<CBaseCell> keep = selfReference();
    CNormalCell::update(seconds);
    // Still on the board, but held still: the countdown has nothing to count.
    if (keep && getRefCount() > 1 && (playEnded || level->isClickFrenzy()))
        stopCountdown();
}

bool CSpinnerCell::isSettled(int depth)
{
    // A shaking spinner keeps the board unsettled even when the base cell is settled.
    return !shaking_ && CNormalCell::isSettled(depth);
}
