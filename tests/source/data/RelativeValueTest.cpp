// Relative values: the magnitude with the sign and the percent sign as flags.

#include "source/data/RelativeValue.h"

#include <gtest/gtest.h>

namespace {

TEST(RelativeValue, ReadsMagnitudeAndFlags)
{
    struct Case {
        const char* text;
        float value;
        bool percent;
        bool minus;
        bool plus;
    };
    // The magnitude is never negative: a leading '-' or '+' only sets a flag, and '%' sets percent
    // and divides by 100, so "-50%" gives 0.5 and "12.5%" gives 0.125; "%", "" and "-x" give 0,
    // with the flags still set.
    const Case cases[] = {
        {"-50%", 0.5f, true, true, false},
        {"+3", 3.0f, false, false, true},
        {"7", 7.0f, false, false, false},
        {"%", 0.0f, true, false, false},
        {"", 0.0f, false, false, false},
        {"12.5%", 0.125f, true, false, false},
        {"-x", 0.0f, false, true, false},
    };
    for (const Case& c : cases) {
        const RelativeValue v = parseRelativeValue(c.text);
        EXPECT_FLOAT_EQ(v.value, c.value) << c.text;
        EXPECT_EQ(v.percent, c.percent) << c.text;
        EXPECT_EQ(v.minus, c.minus) << c.text;
        EXPECT_EQ(v.plus, c.plus) << c.text;
    }
}

} // namespace
