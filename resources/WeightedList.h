// A list of values with weights from which one value is picked at random in
// proportion to its weight. Each item keeps the running total of the weights
// up to and including it; a pick walks those totals from the first. Weights
// are kept as written, zero and negative ones too, so the totals need not
// rise: the walk takes the first total that reaches the draw.
#pragma once

#include "engine/Random.h"

#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class WeightedList {
public:
    // Appends the value; weights are not checked (some callers skip weights
    // <= 0, reward choices keep them).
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

    // The first item, in the order added, whose running total is not below r
    // (the last one when none is). The list must not be empty.
    const T& pickAt(float r) const
    {
        for (const std::pair<T, float>& item : items_)
            if (item.second >= r)
                return item.first;
        return items_.back().first;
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
