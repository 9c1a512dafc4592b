// The screens' registration: fills the factory slots of the data classes
// whose runtime objects live with the screens (the mouse-cursor manager).
// The game layer's registration call runs it once at start.
#pragma once

void registerScreenFactories();
