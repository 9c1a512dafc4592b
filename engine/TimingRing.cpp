/*
 * Keeps a fixed-size ring of tick samples with a running sum; each push overwrites the oldest
 * sample, and resize clears everything.
 */
#include "engine/TimingRing.h"

void TimingRing::resize(std::size_t count)
{
    samples_.assign(count, 0);
    cursor_ = 0;
    last_ = 0;
    sum_ = 0;
}

void TimingRing::push(int64_t value)
{
    if (samples_.empty())
        return;
    // The sum drops the overwritten sample and adds the new one. Until the ring fills, the zeros
    // left by resize still count: with 3 slots, one push of 30 averages 10.
    sum_ = sum_ - samples_[cursor_] + value;
    samples_[cursor_] = value;
    last_ = cursor_;
    cursor_ = cursor_ + 1 == samples_.size() ? 0 : cursor_ + 1;
}

int64_t TimingRing::getAverage() const
{
    return samples_.empty() ? 0 : sum_ / static_cast<int64_t>(samples_.size());
}

float TimingRing::frameRate(const TimingRing& intervals, int64_t ticksPerSecond)
{
    const int64_t average = intervals.getAverage();
    if (average <= 0)
        return 0.0f;
    return static_cast<float>(ticksPerSecond) / static_cast<float>(average);
}
