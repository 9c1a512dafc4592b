/*
 * Builds a speed profile that rises or falls linearly, holds a cruise speed, then ramps again,
 * with total distance 1 over time 0..1, and evaluates the distance covered by its three pieces.
 */
#include "resources/EaseCurve.h"

void EaseCurve::build(float start, float end, float t1, float t2)
{
    startSpeed = start;
    endSpeed = end;
    accelEnd = t1;
    decelStart = t2;
    // The cruise speed makes the area under the speed equal 1. For start = end = 0, t1 = 0.25 and
    // t2 = 0.75, it is 2 / 1.5 ≈ 1.333.
    cruiseSpeed = (2.0f - start * t1 - end * (1.0f - t2)) / (1.0f + (t2 - t1));
    accelHalf = t1 != 0.0f ? (cruiseSpeed - start) / (2.0f * t1) : 0.0f;
    decelHalf = t2 != 1.0f ? (end - cruiseSpeed) / (2.0f * (1.0f - t2)) : 0.0f;
    accelEndPos = t1 * (start + accelHalf * t1);
    decelStartPos = accelEndPos + cruiseSpeed * (t2 - t1);
}

float EaseCurve::evaluate(float x) const
{
    if (x < accelEnd)
        return x * (startSpeed + accelHalf * x);
    if (x < decelStart)
        return cruiseSpeed * (x - accelEnd) + accelEndPos;
    const float u = x - decelStart;
    return u * (cruiseSpeed + decelHalf * u) + decelStartPos;
}
