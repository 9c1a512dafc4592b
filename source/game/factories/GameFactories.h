// The game layer's one registration call: it fills the factory slots of
// every data class whose runtime objects live in the game layer, subsystem
// by subsystem. The application makes it first at start; no static
// initialisation fills a slot.
#pragma once

void registerGameFactories();
