/*
 * Draws random sides and gives a side's screen vector.
 */
#include "source/game/board/Direction.h"

#include "engine/Random.h"

#include <cmath>
#include <numbers>

Direction Direction::random()
{
    return fromSide(engine::rand() % kCount);
}

engine::Vector2<float> Direction::toUnitVector() const
{
    if (!isValid())
        return {};
    // Example: side 1 gives angle pi/3, so (0.866, -0.5), up and to the right.
    const double angle = value * 2.0 * std::numbers::pi / kCount;
    return {static_cast<float>(std::sin(angle)), static_cast<float>(-std::cos(angle))};
}
