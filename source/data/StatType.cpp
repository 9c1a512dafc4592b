/*
 * Turns a type name into a StatType and folds each booked value into a statistic by that type's
 * rule, starting from the type's start value.
 */
#include "source/data/StatType.h"

#include "engine/FatalError.h"
#include "engine/StringUtil.h"

#include <algorithm>

StatType parseStatType(const std::string& text)
{
    const std::string lower = toLowerCopy(text);
    if (lower == "accumulate")
        return StatType::Accumulate;
    if (lower == "max")
        return StatType::Max;
    if (lower == "min")
        return StatType::Min;
    if (lower == "replace")
        return StatType::Replace;
    if (lower == "increment")
        return StatType::Increment;
    engine::fatalErrorNoBox("UNRECOGIZED STAT TYPE");
}

float statStartValue(StatType type)
{
    // Min starts high so that the first booking wins: booking 42 gives min(100000, 42) = 42.
    return type == StatType::Min ? 100000.0f : 0.0f;
}

float combineStat(StatType type, float value, float x)
{
    switch (type) {
    case StatType::Accumulate:
        return value + x;
    case StatType::Max:
        return std::max(value, x);
    case StatType::Min:
        return std::min(value, x);
    case StatType::Replace:
        return x;
    case StatType::Increment:
        // Counts bookings: three bookings from 0 give 3, whatever x was.
        return value + 1.0f;
    }
    engine::fatalError("STAT COMBINER UNRECOGNIZED");
}
