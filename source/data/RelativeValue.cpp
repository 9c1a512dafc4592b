/*
 * Parses a number with an optional sign and an optional percent sign into a positive magnitude and
 * three flags.
 */
#include "source/data/RelativeValue.h"

#include <cstdlib>

RelativeValue parseRelativeValue(const std::string& text)
{
    RelativeValue result;
    // atof stops at the "%" and keeps the sign: "-50%" gives -50, which the steps below turn into
    // 50 and then 0.5; "+3" gives 3 with plus set.
    result.value = static_cast<float>(std::atof(text.c_str()));
    result.percent = !text.empty() && text.back() == '%';
    result.minus = !text.empty() && text.front() == '-';
    result.plus = !text.empty() && text.front() == '+';
    if (result.minus)
        result.value *= -1.0f;
    if (result.percent)
        result.value *= 0.01f;
    return result;
}
