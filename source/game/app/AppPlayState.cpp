/*
 * Each play-state update drives the owner's game mode, when one exists.
 */
#include "source/game/app/AppPlayState.h"

#include "source/game/mode/GameMode.h"

void VornhelmApp::AppPlayState::update(float seconds)
{
    if (owner->gameMode)
        owner->gameMode->update(seconds);
}
