// The shell screens' registration: fills the factory slots of the journal
// (restored with its key) and of the tooltips. The game layer's registration
// call runs it once at start.
#pragma once

void registerShellFactories();
