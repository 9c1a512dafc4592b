// Side numbers wrapped into 0..5 and path IDs turned by a number of sides.

#include "source/data/PathSides.h"

#include <gtest/gtest.h>

namespace {

TEST(PathSides, WrapsAnySideNumber)
{
    // Each pair is an input side and its expected side in 0..5, so negatives wrap up from the top:
    // -1 gives 5, -7 gives 5 (-7 + 12), and 12345 gives 3 because 12345 = 6 * 2057 + 3.
    const int cases[][2] = {{0, 0}, {5, 5}, {6, 0}, {7, 1}, {-1, 5}, {-7, 5}, {-6, 0}, {12345, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(wrapPathSide(c[0]), c[1]) << c[0];
}

TEST(PathSides, TurnsEverySideAndSortsTheDigits)
{
    struct Case {
        const char* digits;
        int rotation;
        const char* turned;
    };
    // Each digit is turned by the rotation, wrapped, and the result is sorted: "05" by 1 gives 1
    // and 6→0, sorted to "01"; "03" by -1 gives 5 and 2, sorted to "25"; "9" by 0 gives 3 since
    // digits wrap too; an empty string stays empty.
    const Case cases[] = {
        {"03", 1, "14"}, {"03", 7, "14"}, {"03", -1, "25"}, {"05", 1, "01"}, {"14", 3, "14"},
        {"0", 5, "5"},   {"135", 0, "135"}, {"", 2, ""},    {"024", 1, "135"}, {"9", 0, "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rotatePathIDDigits(c.digits, c.rotation), c.turned) << c.digits << " by " << c.rotation;
}

} // namespace
