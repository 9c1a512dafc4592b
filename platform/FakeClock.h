// A clock moved by hand for tests of frame pacing: the counter changes only
// through advance/set and through sleeps, which advance it by the time slept.
#pragma once

#include "platform/Clock.h"

#include <functional>
#include <utility>
#include <vector>

namespace plat {

class FakeClock : public Clock {
public:
    explicit FakeClock(std::uint64_t frequency = 1000000u) : frequency_(frequency) {}

    std::uint64_t counter() override;
    std::uint64_t frequency() override { return frequency_; }
    void sleepMs(unsigned milliseconds) override;
    // Moves the counter to the value (when it is below it).
    void sleepUntil(std::uint64_t counter) override;
    DateTime systemTime() override { return systemTime_; }
    DateTime localTime() override { return localTime_; }

    void set(std::uint64_t counter) { counter_ = counter; }
    void advance(std::uint64_t counts) { counter_ += counts; }
    void advanceMs(std::uint64_t milliseconds) { counter_ += milliseconds * frequency_ / 1000; }
    void setSystemTime(const DateTime& t) { systemTime_ = t; }
    void setLocalTime(const DateTime& t) { localTime_ = t; }
    // Called at every counter read, before it is answered (to model work that
    // takes time); the argument is the number of reads so far.
    void setOnRead(std::function<void(FakeClock&, int)> hook) { hook_ = std::move(hook); }

    const std::vector<unsigned>& sleeps() const { return sleeps_; }
    // The counts each sleepUntil slept (0 when the counter had reached it).
    const std::vector<std::uint64_t>& sleepsUntil() const { return sleepsUntil_; }
    int reads() const { return reads_; }

private:
    std::uint64_t frequency_;
    std::uint64_t counter_ = 0;
    DateTime systemTime_{2024, 3, 5, 12, 8, 30, 15, 250};
    DateTime localTime_{2024, 3, 5, 12, 9, 30, 15, 250};
    std::vector<unsigned> sleeps_;
    std::vector<std::uint64_t> sleepsUntil_;
    int reads_ = 0;
    std::function<void(FakeClock&, int)> hook_;
};

} // namespace plat
