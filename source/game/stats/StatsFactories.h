// Fills the factory slot of the game-statistics data class.
#pragma once

void registerStatsFactories();
