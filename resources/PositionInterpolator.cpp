/*
 * Applies an interpolated point as the target's position; a null target is ignored.
 */
#include "resources/PositionInterpolator.h"

#include "engine/Component.h"

void PositionInterpolator::setValue(engine::Component* target, const engine::Vector2<float>& position)
{
    if (target)
        target->setPosition(position);
}
