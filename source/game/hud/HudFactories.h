// The HUD's part of the game layer's registration call: it fills the slots
// of the HUD's class, of its coin scale's class and of its timer's class.
#pragma once

void registerHudFactories();
