// How values booked into a game statistic combine, with the start value of
// each kind; the campaign's statistics book through these functions.
#pragma once

#include <string>

enum class StatType : int {
    Accumulate = 0,  // value + x
    Max = 1,         // the larger of value and x
    Min = 2,         // the smaller of value and x; starts at 100000
    Replace = 3,     // x
    Increment = 4,   // value + 1, x ignored
};

// "accumulate", "max", "min", "replace", "increment" in any case; any other
// text stops the load: "UNRECOGIZED STAT TYPE".
StatType parseStatType(const std::string& text);

// What a statistic of the type holds before anything is booked: 0, or
// 100000 for Min.
float statStartValue(StatType type);

// The statistic's value after booking x. A value outside the enumeration is
// fatal: "STAT COMBINER UNRECOGNIZED".
float combineStat(StatType type, float value, float x);
