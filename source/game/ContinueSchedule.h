// When the game pays the player a continue: at each score threshold of the
// game's "continuesat" list, then on past the last one in steps of the last
// interval (a single threshold repeats itself). One continue is paid per
// check, however many thresholds the score has passed; the next check pays
// the next one.
#pragma once

#include <cstdint>
#include <set>

class ContinueSchedule {
public:
    // The thresholds in increasing order; an empty set means {10000}.
    explicit ContinueSchedule(const std::set<int>& thresholds);

    // Places the schedule for a score already reached: the next continue
    // comes at the first threshold (or step past the last) above it.
    void init(int score);
    // True (and the schedule moves one threshold on) when the score has
    // reached the next continue.
    bool check(int score);

    // The score of the next continue; beyond the int range once the steps
    // have passed it, so a saturated score pays no more.
    std::int64_t nextAt() const { return next_; }
    // The interval past the last threshold: the last difference, or the one
    // threshold itself, at least 1.
    int step() const { return step_; }

private:
    std::set<int> thresholds_;
    std::int64_t next_ = 0;
    int step_ = 1;
};
