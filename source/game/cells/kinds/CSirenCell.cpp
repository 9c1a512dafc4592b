/*
 * Runs the siren's song. Each turn that gets past spawn sickness stops any song in progress. If
 * singing is allowed, it then starts a new song of "songtime" seconds: it plays the sound, shows
 * "singing" and joins the path-meter watch. update counts the timer down and ends the song at zero
 * or as soon as singing is no longer allowed. stopSinging and the destructor undo the watch and
 * the sound.
 */
#include "source/game/cells/kinds/CSirenCell.h"

#include "engine/SoundHandle.h"
#include "source/data/CellClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/board/cell/GameCellState.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"

CSirenCell::CSirenCell(CellClass* cellClass)
    : CNormalCell(cellClass),
      songTime_(cellClass->attributes.getFloat("songtime", 2.0f)),
      songSound_(cellClass->attributes.getString("songsound", ""))
{
    createDefaultPath(PathID());
}

CSirenCell::~CSirenCell()
{
    // The meter must not keep a singer that is gone.
    if (INormalGameLevel* level = getLevel())
        level->removePathMeterWatch(this);
    if (songHandle_)
        songHandle_->stop();
}

bool CSirenCell::canSing()
{
    GameCellState* state = getCurrentState();
    if (state && state->isInReward())
        return false;
    // Any turn left keeps the siren silent, so no song starts before the sickness has run out.
    if (spawnSicknessTurns_ >= 1)
        return false;
    INormalGameLevel* level = getLevel();
    if (!level || level->isClickFrenzy())
        return false;
    IGameLevel* game = level->asGameLevel();
    return !(game && game->isFinished());
}

void CSirenCell::takeTurn()
{
    // The sickness count falls even on the turns the siren sits out.
    if (!passSpawnSickness())
        return;
    // Stopping first gives each turn's song a fresh start: the watch is removed and the old sound
    // is stopped before a new one plays.
    if (isSinging())
        stopSinging();
    if (!canSing())
        return;
    IVornhelmApp* app = getVornhelmApp();
    songHandle_ = app && !songSound_.empty() ? app->playSound(songSound_, 1.0f, 1.0f) : nullptr;
    setImageCondition("singing", true);
    if (INormalGameLevel* level = getLevel())
        level->addPathMeterWatch(this);
    // The timer, not the sound, decides isSinging, so the song counts as started only from here.
    songTimer_ = songTime_;
}

void CSirenCell::stopSinging()
{
    songTimer_ = 0.0f;
    setImageCondition("singing", false);
    if (INormalGameLevel* level = getLevel())
        level->removePathMeterWatch(this);
    if (songHandle_) {
        songHandle_->stop();
        songHandle_ = nullptr;
    }
}

void CSirenCell::update(float seconds)
{
    if (isSinging()) {
        songTimer_ -= seconds;
        // canSing is checked on every update, so a click frenzy, the reward or the level's end
        // cuts a song short.
        if (songTimer_ <= 0.0f || !canSing()) {
            stopSinging();
            // Unsettled for two more updates.
            settleCountdown_ = 2;
        }
    }
    // The base update runs whether or not a song was active.
    CNormalCell::update(seconds);
}

void CSirenCell::click(bool rightButton)
{
    // The debug trigger has nothing to set off.
    if (isCreatureDebugClick(rightButton))
        onLevelBroadcast();
    else
        CNormalCell::click(rightButton);
}
