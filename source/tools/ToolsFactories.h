// The game scene's and the debug manager's registration: fills the factory
// slots of their data classes. The game layer's registration call runs it
// once at start.
#pragma once

void registerToolsFactories();
