// The screens' registration: fills the factory slots of the data classes
// whose runtime objects are screens and widgets bound to their classes (the
// mouse-cursor manager and the high-score tables, which the restore makes
// under the kind "highscorescreen").
// The game layer's registration call runs it once at start.
#pragma once

void registerScreenFactories();
