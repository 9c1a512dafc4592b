/*
 * Each counter read first runs the test's hook, so it can move the clock. Both sleeps record what
 * they asked for and then advance the counter by the time slept.
 */
#include "platform/FakeClock.h"

namespace plat {

std::uint64_t FakeClock::counter()
{
    ++reads_;
    if (hook_) {
        hook_(*this, reads_);
    }
    return counter_;
}

void FakeClock::sleepMs(unsigned milliseconds)
{
    sleeps_.push_back(milliseconds);
    advanceMs(milliseconds);
}

void FakeClock::sleepUntil(std::uint64_t counter)
{
    const std::uint64_t slept = counter > counter_ ? counter - counter_ : 0;
    sleepsUntil_.push_back(slept);
    counter_ += slept;
}

} // namespace plat
