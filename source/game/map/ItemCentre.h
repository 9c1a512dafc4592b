// Where a layout item sits on the map: the middle of its bounds in the
// coordinates of its first coordinate-root ancestor (the game scene's camera),
// the place the map's marker faces and effects are aimed at.
#pragma once

#include "engine/Vector2.h"

namespace engine {
class Component;
}

// The midpoint of the item's bounds plus the positions of its ancestors up
// to, not including, the first one flagged as coordinate root; (0, 0) for no
// item.
engine::Vector2<float> itemCentre(engine::Component* item);
