// A ring of 64-bit tick samples with a running sum, so that the average of the
// last N frame timings costs one division.
#pragma once

#include <cstdint>
#include <vector>

class TimingRing {
public:
    void resize(std::size_t count);
    void push(int64_t value);

    std::size_t size() const { return samples_.size(); }
    int64_t getSum() const { return sum_; }
    int64_t getAverage() const;
    int64_t getLast() const { return samples_.empty() ? 0 : samples_[last_]; }
    std::size_t getCursor() const { return cursor_; }
    int64_t getSample(std::size_t index) const { return samples_[index]; }
    // What readers divide each sample by before plotting it; the engine keeps
    // it at 1 (samples are plain ticks).
    int64_t getDivisor() const { return divisor_; }

    // Frames per second from a ring of frame intervals: 0 while the average
    // interval is 0 or less.
    static float frameRate(const TimingRing& intervals, int64_t ticksPerSecond);

private:
    std::vector<int64_t> samples_;
    std::size_t cursor_ = 0;
    std::size_t last_ = 0;
    int64_t sum_ = 0;
    int64_t divisor_ = 1;
};
