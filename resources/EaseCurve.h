// The shape of one interpolator segment: a motion over normalised time 0..1
// that covers normalised distance 0..1, its speed going linearly from
// startSpeed to a cruise speed until accelEnd, staying there until
// decelStart, and going linearly to endSpeed at 1.
#pragma once

struct EaseCurve {
    float startSpeed = 1.0f;
    float endSpeed = 1.0f;
    float accelEnd = 0.0f;
    float decelStart = 1.0f;
    // Derived by build.
    float cruiseSpeed = 1.0f;
    float accelHalf = 0.0f;
    float decelHalf = 0.0f;
    float accelEndPos = 0.0f;
    float decelStartPos = 1.0f;

    // Sets the inputs and derives the rest so that the distance over 0..1 is 1.
    void build(float startSpeed, float endSpeed, float accelEnd, float decelStart);
    // Distance covered at x; x outside 0..1 extends the end pieces.
    float evaluate(float x) const;
};
