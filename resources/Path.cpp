/*
 * Refreshes a path's cached length and announces the change, and finds the curve parameter nearest
 * a point by sampling.
 */
#include "resources/Path.h"

#include <cmath>

void Path::update()
{
    length_ = computeLength();
    changed.emit();
}

float Path::closestParameter(const engine::Vector2<float>& point) const
{
    float best = 100000.0f;
    float result = 1.0f;
    // t = 1 is never sampled, so the last node's point comes only from the fallback.
    for (float t = 0.0f; t < 1.0f; t += 0.01f) {
        const engine::Vector2<float> d = pointAt(t) - point;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        if (distance < best) {
            best = distance;
            result = t;
        }
    }
    return result;
}
