// One key of a key interpolator: a value at a time, with the speeds and ease
// times that shape the motion into and out of it.
#pragma once

template <class T>
struct InterpolatorKey {
    float time = 0.0f;
    T value{};
    // Seconds before this key over which the speed goes from the cruise speed
    // to inSpeed (a multiple of the segment's mean speed; 1 = steady).
    float inEaseTime = 0.0f;
    float inSpeed = 1.0f;
    // Seconds after this key over which the speed goes from outSpeed to the
    // cruise speed.
    float outEaseTime = 0.0f;
    float outSpeed = 1.0f;

    InterpolatorKey() = default;
    InterpolatorKey(float time_, const T& value_, float inEaseTime_ = 0.0f, float inSpeed_ = 1.0f,
                    float outEaseTime_ = 0.0f, float outSpeed_ = 1.0f)
        : time(time_), value(value_), inEaseTime(inEaseTime_), inSpeed(inSpeed_),
          outEaseTime(outEaseTime_), outSpeed(outSpeed_)
    {
    }
};
