/*
 * Each play frame goes to the running game mode, if there is one.
 */
#include "source/game/app/PlayState.h"

#include "source/game/mode/GameMode.h"

void VornhelmApp::PlayState::update(float seconds)
{
    if (owner->gameMode)
        owner->gameMode->update(seconds);
}
