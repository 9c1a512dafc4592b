// The HUD's part of the game layer's registration call: it fills the slots
// of the HUD's class, its coin scale's class, its timer's class, its
// click-frenzy meter's class and its commenting character's class.
#pragma once

void registerHudFactories();
