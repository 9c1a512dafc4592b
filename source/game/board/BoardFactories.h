// The board's registration: fills the factory slots of the board's data
// classes (the board, its pools, the path kinds and the path-length meter).
// The game layer's registration call runs it once at start, before anything
// is made.
#pragma once

void registerBoardFactories();
