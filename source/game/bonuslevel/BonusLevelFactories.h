// The bonus level's registration: fills the factory slots of the bonus level
// (made by a chapter of its "__bonus" entry) and of the thingy sequence it
// makes when its play begins. The game layer's registration call runs it once
// at start.
#pragma once

void registerBonusLevelFactories();
