/*
 * Builds a score schedule for continues from a sorted threshold set. It starts at the first
 * threshold and moves one place on each successful check. Past the last threshold, the 64-bit next
 * value grows by a fixed step.
 */
#include "source/game/ContinueSchedule.h"

#include <algorithm>
#include <iterator>

ContinueSchedule::ContinueSchedule(const std::set<int>& thresholds) : thresholds_(thresholds)
{
    if (thresholds_.empty())
        thresholds_.insert(10000);
    const std::int64_t last = *thresholds_.rbegin();
    // For example, {5000, 8000} gives a step of 3000, and {10000} alone gives a step of 10000.
    std::int64_t step = last;
    if (thresholds_.size() > 1)
        step = last - *std::next(thresholds_.rbegin());
    step_ = static_cast<int>(std::clamp<std::int64_t>(step, 1, INT32_MAX));
    next_ = *thresholds_.begin();
}

void ContinueSchedule::init(int score)
{
    const auto above = thresholds_.upper_bound(score);
    if (above != thresholds_.end()) {
        next_ = *above;
        return;
    }
    // Past the last threshold: the first whole step above the score.
    const std::int64_t last = *thresholds_.rbegin();
    // With {5000, 8000} and a step of 3000, a score of 9000 gives 8000 + 3000 = 11000, while
    // exactly 11000 gives 14000, so the result is strictly above the score.
    next_ = last + ((std::int64_t{score} - last) / step_ + 1) * step_;
}

bool ContinueSchedule::check(int score)
{
    if (score < next_)
        return false;
    // Reached, the next continue is within the int range.
    const auto above = thresholds_.upper_bound(static_cast<int>(next_));
    if (above != thresholds_.end())
        next_ = *above;
    else
        next_ += step_;
    return true;
}
