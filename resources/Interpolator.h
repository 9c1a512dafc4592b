// The interface of every interpolator: keys (time, value) in, the value at any
// time out. Kinds exist for float and engine::Vector2<float>.
#pragma once

#include "engine/Object.h"
#include "resources/InterpolatorKey.h"

template <class T>
class Interpolator : public engine::Object {
public:
    ~Interpolator() override = default;

    // Inserts the key under its time; a key already stored at exactly that
    // time is kept unchanged.
    virtual void addKey(const InterpolatorKey<T>& key) = 0;
    virtual void clear() = 0;
    virtual T valueAt(float time) = 0;
    // Times of the first and last keys; 0 without keys.
    virtual float startTime() const = 0;
    virtual float endTime() const = 0;
};
