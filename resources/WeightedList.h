// A list of values with weights from which one value is picked at random in
// proportion to its weight. Each item keeps the running total of the weights
// up to and including it, so a pick is one bisection over those totals.
#pragma once

#include "engine/Random.h"

#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class WeightedList {
public:
    // Appends the value; weights are not checked (callers skip weights <= 0).
    void add(const T& value, float weight)
    {
        total_ += weight;
        items_.emplace_back(value, total_);
    }

    // A value-initialised T when empty; the only value when there is one;
    // otherwise pickAt(r) with r = rand() / 32767 * total.
    T pick() const
    {
        if (items_.empty())
            return T();
        if (items_.size() == 1)
            return items_.front().first;
        const float r = static_cast<float>(engine::rand()) / static_cast<float>(engine::kRandMax) * total_;
        return pickAt(r);
    }

    // The first item whose running total is not below r (the last one when r
    // is above the total), found by bisection. The list must not be empty.
    const T& pickAt(float r) const
    {
        std::size_t low = 0;
        std::size_t high = items_.size() - 1;
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            if (items_[mid].second < r)
                low = mid + 1;
            else
                high = mid;
        }
        return items_[low].first;
    }

    void clear()
    {
        items_.clear();
        total_ = 0.0f;
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    float getTotalWeight() const { return total_; }
    // (value, running total) in the order added.
    const std::vector<std::pair<T, float>>& getItems() const { return items_; }

private:
    std::vector<std::pair<T, float>> items_;
    float total_ = 0.0f;
};
