/*
 * Entering shows the welcome text and slides the camera to the title region. Arrival drops the
 * game mode and enters the title.
 */
#include "source/game/app/ResettingToTitleState.h"

#include "source/game/app/TitleState.h"
#include "source/game/mode/GameMode.h"

void VornhelmApp::ResettingToTitleState::enter()
{
    owner->showWelcome();
    slideToRegion(kTitleRegion);
}

void VornhelmApp::ResettingToTitleState::onRegionReached()
{
    owner->gameMode = nullptr;
    owner->changeState(owner->titleState.get());
}
