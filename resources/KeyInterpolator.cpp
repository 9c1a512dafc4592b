/*
 * Keeps keys in a map ordered by time, with an iterator to the key that starts the last evaluated
 * segment and the ease curve built for it. valueAt walks that iterator forward or back to the
 * segment holding the time. It rebuilds the curve when the segment changed or the keys were
 * touched, then blends the two values by the curve's distance.
 */
#include "resources/KeyInterpolator.h"

#include <cmath>
#include <iterator>

// The copied iterator cannot point into the other map, so the key is looked up again by its time;
// the curve is rebuilt at first use.
template <class T>
KeyInterpolator<T>::KeyInterpolator(const KeyInterpolator& other)
    : Interpolator<T>(other), keys_(other.keys_), current_(keys_.end()), curve_(other.curve_),
      curveValid_(false)
{
    if (other.current_ != other.keys_.end())
        current_ = keys_.find(other.current_->first);
}

template <class T>
KeyInterpolator<T>& KeyInterpolator<T>::operator=(const KeyInterpolator& other)
{
    if (this == &other)
        return *this;
    keys_ = other.keys_;
    current_ = keys_.end();
    if (other.current_ != other.keys_.end())
        current_ = keys_.find(other.current_->first);
    curveValid_ = false;
    return *this;
}

template <class T>
void KeyInterpolator<T>::addKey(const InterpolatorKey<T>& key)
{
    if (!std::isfinite(key.time))
        return;
    KeyData data;
    data.value = key.value;
    data.inEaseTime = key.inEaseTime;
    data.inSpeed = key.inSpeed;
    data.outEaseTime = key.outEaseTime;
    data.outSpeed = key.outSpeed;
    // emplace keeps a key already at that time unchanged; either way, current_ moves to the key
    // stored there.
    current_ = keys_.emplace(key.time, data).first;
    curveValid_ = false;
}

template <class T>
void KeyInterpolator<T>::clear()
{
    keys_.clear();
    current_ = keys_.end();
    curveValid_ = false;
}

template <class T>
void KeyInterpolator<T>::buildCurve(Iterator next)
{
    const KeyData& k0 = current_->second;
    const KeyData& k1 = next->second;
    const float d = next->first - current_->first;
    // Ease times become fractions of the segment: with 2 s between keys and an outEaseTime of 0.5,
    // accelEnd is 0.25. Eases that overlap meet at accelEnd.
    const float accelEnd = k0.outEaseTime / d;
    float decelStart = 1.0f - k1.inEaseTime / d;
    if (decelStart < accelEnd)
        decelStart = accelEnd;
    curve_.build(k0.outSpeed, k1.inSpeed, accelEnd, decelStart);
    curveValid_ = true;
}

template <class T>
T KeyInterpolator<T>::valueAt(float time)
{
    if (current_ == keys_.end())
        return T{};

    Iterator next = std::next(current_);
    bool moved = false;
    // The comparisons are strict, so a time exactly on a key stays in the segment that key ends,
    // where f is 1.
    while (next != keys_.end() && time > next->first) {
        current_ = next;
        ++next;
        moved = true;
    }
    while (current_ != keys_.begin() && time < current_->first) {
        next = current_;
        --current_;
        moved = true;
    }
    // Past the last key, or with a single key, the value of the key reached holds.
    if (next == keys_.end())
        return current_->second.value;
    if (moved || !curveValid_)
        buildCurve(next);
    // Reached only before the first key, where the walk stopped at begin.
    if (time < current_->first)
        return current_->second.value;

    const float f = (time - current_->first) / (next->first - current_->first);
    const float e = curve_.evaluate(f);
    const T& a = current_->second.value;
    const T& b = next->second.value;
    return a + (b - a) * e;
}

template <class T>
float KeyInterpolator<T>::startTime() const
{
    return keys_.empty() ? 0.0f : keys_.begin()->first;
}

template <class T>
float KeyInterpolator<T>::endTime() const
{
    return keys_.empty() ? 0.0f : keys_.rbegin()->first;
}

template <class T>
typename KeyInterpolator<T>::KeyData* KeyInterpolator<T>::findKey(float time)
{
    auto it = keys_.find(time);
    if (it == keys_.end())
        return nullptr;
    curveValid_ = false;
    return &it->second;
}

template <class T>
typename KeyInterpolator<T>::KeyData* KeyInterpolator<T>::firstKey()
{
    if (keys_.empty())
        return nullptr;
    curveValid_ = false;
    return &keys_.begin()->second;
}

template <class T>
typename KeyInterpolator<T>::KeyData* KeyInterpolator<T>::lastKey()
{
    if (keys_.empty())
        return nullptr;
    curveValid_ = false;
    return &keys_.rbegin()->second;
}

template class KeyInterpolator<float>;
template class KeyInterpolator<engine::Vector2<float>>;
