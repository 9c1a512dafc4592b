// The cell factory: fills the cell class's factory slot with the function
// that makes the cell of the class's "type" word ("normal", "energycell",
// "spinner", "siren", "acidglob", "starglob", "pandora", "medusa",
// "minotaur", "kraken"). The game layer's registration call runs it once at
// start.
#pragma once

void registerCellFactories();
