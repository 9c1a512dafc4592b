// The arithmetic of game statistics: how the five kinds combine booked
// values, their start values, and the five formula operations.

#include "source/data/StatOperation.h"
#include "source/data/StatType.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using GameStatsFunctions = testsupport::HeadlessEngineTest;

// Books the values in order into a fresh statistic of the type.
float book(StatType type, std::initializer_list<float> values)
{
    // Starts from the type's start value, so an empty list returns that start value unchanged.
    float value = statStartValue(type);
    for (float x : values)
        value = combineStat(type, value, x);
    return value;
}

TEST_F(GameStatsFunctions, EachKindCombinesBookedValuesFromItsStartValue)
{
    struct Case {
        const char* text;
        StatType type;
        float afterNothing;
        float after7Then9;
    };
    // Names are matched without regard to case. After booking 7 and then 9: accumulate sums to 16,
    // max and replace give 9, min starts at 100000 and falls to 7, and increment counts the two
    // bookings as 2.
    for (const Case& c : {Case{"accumulate", StatType::Accumulate, 0.0f, 16.0f},
                          Case{"MAX", StatType::Max, 0.0f, 9.0f},
                          Case{"Min", StatType::Min, 100000.0f, 7.0f},
                          Case{"replace", StatType::Replace, 0.0f, 9.0f},
                          Case{"incremenT", StatType::Increment, 0.0f, 2.0f}}) {
        EXPECT_EQ(parseStatType(c.text), c.type) << c.text;
        EXPECT_EQ(book(c.type, {}), c.afterNothing) << c.text;
        EXPECT_EQ(book(c.type, {7.0f, 9.0f}), c.after7Then9) << c.text;
    }
    // Increment counts bookings whatever their value: -5, 0 and 100 give 3.
    EXPECT_EQ(book(StatType::Increment, {-5.0f, 0.0f, 100.0f}), 3.0f);
    // Min's start of 100000 sits above any normal value, so the first booking always replaces it,
    // negatives included.
    EXPECT_EQ(book(StatType::Min, {-2.0f, 3.0f}), -2.0f);
}

TEST_F(GameStatsFunctions, UnknownTypesAreFatal)
{
    // Only the five exact words, in any case, are accepted: a leading space, "sum" or "maximum" is
    // refused with this message.
    for (const char* text : {"", "sum", " max", "maximum"})
        EXPECT_EQ(testsupport::errorOf([&] { parseStatType(text); }), "UNRECOGIZED STAT TYPE") << text;
    // 5 is cast to a StatType outside the five kinds, so the combiner's own error is reached.
    EXPECT_NE(testsupport::errorOf([] { combineStat(static_cast<StatType>(5), 1.0f, 2.0f); })
                  .find("STAT COMBINER UNRECOGNIZED"),
              std::string::npos);
}

TEST_F(GameStatsFunctions, OperationsByNameWithSafeDivisionAndAddAsTheFallBack)
{
    struct Case {
        const char* name;
        float a;
        float b;
        float result;
        const char* chosen;
    };
    // Dividing by 0 gives 0. Percent is a / b * 100, so 3 over 6 gives 50, and percent over 0 also
    // gives 0. Lookup is case-sensitive, so "Divide", "" and unknown names fall back to add: 6 + 3
    // = 9.
    for (const Case& c : {Case{"add", 6, 3, 9, "add"}, Case{"subtract", 6, 3, 3, "subtract"},
                          Case{"multiply", 6, 3, 18, "multiply"}, Case{"divide", 6, 3, 2, "divide"},
                          Case{"divide", 6, 0, 0, "divide"}, Case{"percent", 3, 6, 50, "percent"},
                          Case{"percent", 3, 0, 0, "percent"}, Case{"", 6, 3, 9, "add"},
                          Case{"Divide", 6, 3, 9, "add"}, Case{"modulo", 6, 3, 9, "add"}}) {
        const StatOperation& operation = statOperationByName(c.name);
        EXPECT_STREQ(operation.getName(), c.chosen) << c.name;
        EXPECT_EQ(operation.apply(c.a, c.b), c.result) << c.name << " " << c.a << " " << c.b;
    }
    // One shared instance per operation.
    EXPECT_EQ(&statOperationByName("percent"), &statOperationByName("percent"));
    // An unknown name returns the add instance itself, not a copy.
    EXPECT_EQ(&statOperationByName("x"), &statOperationByName("add"));
}

} // namespace
