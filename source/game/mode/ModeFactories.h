// Fills the factory slot of the game-mode data class.
#pragma once

void registerModeFactories();
