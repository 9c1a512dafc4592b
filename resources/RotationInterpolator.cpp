/*
 * Applies an interpolated angle as the target's rotation; a null target is ignored.
 */
#include "resources/RotationInterpolator.h"

#include "engine/Component.h"

void RotationInterpolator::setValue(engine::Component* target, const float& radians)
{
    if (target)
        target->setRotation(radians);
}
