// The level's self-destruction state.
#include "source/game/gamelevel/SelfDestructState.h"

#include "engine/Engine.h"
#include "source/game/IVornhelmHud.h"

void GameLevel::SelfDestructState::enter()
{
    GameLevel* level = getOwner();
    level->fadeTarget = 0.0f;
    // The wheel turns back with the fade (setBoardFade).
    if (level->isTimed())
        if (IVornhelmHud* hud = level->getGameHud())
            hud->resetGameTimer();
}

void GameLevel::SelfDestructState::update(float /*dt*/)
{
    GameLevel* level = getOwner();
    if (level->boardFade != level->fadeTarget || !level->selfReference)
        return;
    // The last reference may go here: nothing of the level is touched after.
    level->endFadeNow();
}
