// One named statistic of a game or a chapter: a value that every booked
// sample is combined into by the rule its data class gives (accumulate, max,
// min, replace or increment). The rule is read from the data class each
// time, which outlives the statistic.
#pragma once

#include "engine/Object.h"
#include "source/data/StatType.h"

class GameStat : public engine::Object {
public:
    // Starts at the rule's start value (100000 for min, else 0).
    explicit GameStat(const StatType& rule);

    // Books a sample by the rule.
    void combine(float sample);

    float getValue() const { return value_; }
    void setValue(float value) { value_ = value; }

private:
    const StatType& rule_;
    float value_;
};
