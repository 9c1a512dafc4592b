// An interpolator over an ordered list of keys that moves from key to key
// along an eased curve. It remembers the segment it evaluated last and walks
// from there, so steadily moving time costs a constant number of steps.
// Before the first key the first value holds, after the last key the last.
#pragma once

#include "engine/Vector2.h"
#include "resources/EaseCurve.h"
#include "resources/Interpolator.h"

#include <map>

template <class T>
class KeyInterpolator : public Interpolator<T> {
public:
    // What is stored under a key's time.
    struct KeyData {
        T value{};
        float inEaseTime = 0.0f;
        float inSpeed = 1.0f;
        float outEaseTime = 0.0f;
        float outSpeed = 1.0f;
    };
    using KeyMap = std::map<float, KeyData>;

    KeyInterpolator() : current_(keys_.end()) {}
    KeyInterpolator(const KeyInterpolator& other);
    KeyInterpolator& operator=(const KeyInterpolator& other);
    ~KeyInterpolator() override = default;

    // Keys whose time is not a finite number are ignored.
    void addKey(const InterpolatorKey<T>& key) override;
    void clear() override;
    // Without keys: T's zero value.
    T valueAt(float time) override;
    float startTime() const override;
    float endTime() const override;

    std::size_t getKeyCount() const { return keys_.size(); }
    const KeyMap& getKeys() const { return keys_; }
    // The stored key at exactly that time, for changing its fields in place,
    // or null. The changes are picked up at the next valueAt.
    KeyData* findKey(float time);
    KeyData* firstKey();
    KeyData* lastKey();

private:
    using Iterator = typename KeyMap::iterator;

    void buildCurve(Iterator next);

    KeyMap keys_;
    Iterator current_;
    EaseCurve curve_;
    // False when keys were added or handed out for change since the curve
    // was built.
    bool curveValid_ = false;
};

extern template class KeyInterpolator<float>;
extern template class KeyInterpolator<engine::Vector2<float>>;
