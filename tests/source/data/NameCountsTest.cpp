// Counting names and matching needed counts against available ones.

#include "source/data/NameCounts.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(NameCounts, CountNamesAddsOnePerName)
{
    // Counts add to what is already there, one per occurrence: "a" starts at 2 and the set adds 1,
    // giving 3; "b" gets 1 from the set and 2 from the vector's two copies, also 3.
    NameCounts counts{{"a", 2}};
    countNames(std::set<std::string>{"a", "b"}, counts);
    countNames(std::vector<std::string>{"b", "b"}, counts);
    EXPECT_EQ(counts, (NameCounts{{"a", 3}, {"b", 3}}));
}

TEST(NameCounts, FitsWhenEveryNeededNameIsAvailableOftenEnough)
{
    const NameCounts available{{"a", 2}, {"b", 1}};
    struct Case {
        NameCounts needed;
        bool fits;
    };
    // A needed name must be present in available even when its needed count is 0, so "c" at 0
    // fails the whole case, while an empty need always fits.
    const Case cases[] = {
        {{{"a", 2}}, true},
        {{{"a", 3}}, false},
        {{{"c", 1}}, false},
        {{}, true},
        {{{"a", 1}, {"b", 1}}, true},
        {{{"a", 1}, {"c", 0}}, false},  // named but not available at all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitsCountLimits(c.needed, available), c.fits) << testing::PrintToString(c.needed);
    }
}

} // namespace
