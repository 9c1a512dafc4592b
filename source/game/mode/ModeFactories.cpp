/*
 * Registers a factory for the game-mode data class that builds a GameMode from that class and the
 * stored key it receives.
 */
#include "source/game/mode/ModeFactories.h"

#include "engine/PersistKey.h"
#include "source/data/FactorySlot.h"
#include "source/data/GameModeClass.h"
#include "source/game/mode/GameMode.h"

void registerModeFactories()
{
    FactorySlot<GameModeClass>::fill([](GameModeClass* modeClass, void* key) -> AbstractClassInstance* {
        return new GameMode(modeClass, static_cast<engine::PersistKey*>(key));
    });
}
