/*
 * Entering the title refreshes its buttons, menu and music. The high-score flag opens them once,
 * then clears.
 */
#include "source/game/app/TitleState.h"

void VornhelmApp::TitleState::enter()
{
    owner->updateHeroModeButtons();
    owner->showTitleMenu();
    owner->setMusic(owner->dataClass->titleMusic);
    if (owner->showHighScoresOnTitle)
        owner->openHighScores();
    owner->showHighScoresOnTitle = false;
}
