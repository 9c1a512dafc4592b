// The normal level's part of the game layer's registration call: it fills
// the slot of the level's class, so that a chapter makes a GameLevel of a
// "gamelevel" item.
#pragma once

void registerGameLevelFactories();
