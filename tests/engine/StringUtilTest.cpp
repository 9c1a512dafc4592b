/*
 * Pins down the exact results of the string helpers. These cover printf-style formatting limited
 * to 2047 characters, number grouping with rounding, h:mm:ss durations, byte-wise ASCII
 * lower-casing, trimming and subject prefixes. The comma-list splitters are checked in their
 * vector, set and record forms. Each table of cases runs in a loop that passes the input into the
 * failure message, so a failing row names itself.
 */
#include "engine/StringUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(StringUtil, FormattingIsCutAt2047Characters)
{
    const std::string longText(3000, 'x');
    // A 3000-character argument comes back cut to its first 2047 characters.
    EXPECT_EQ(formatString("%s", longText.c_str()), longText.substr(0, 2047));
    std::string out;
    formatInto(out, "x %d", 5);
    EXPECT_EQ(out, "x 5");
    // A percent sign inside an argument is copied as text and not read as a format directive.
    EXPECT_EQ(formatString("%s", "100%"), "100%");
}

TEST(StringUtil, FormatNumberGroupsByThree)
{
    // Numbers are rounded to whole units: "1234.5" becomes "1,235", and "999.9" rounds up to 1000,
    // which then gains a comma. Leading zeros are dropped, and text that is not a number,
    // including an empty string, passes through unchanged.
    const struct { const char* in; const char* out; } cases[] = {
        {"0", "0"},          {"999", "999"},          {"1000", "1,000"},
        {"1234567", "1,234,567"}, {"-1234", "-1,234"}, {"1234.5", "1,235"},
        {"1234.4", "1,234"}, {"007", "7"},            {"abc", "abc"},
        {"", ""},            {"999.9", "1,000"},
    };
    for (const auto& c : cases) {
        std::string out;
        formatNumber(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(StringUtil, FormatDuration)
{
    // Under a minute only the seconds are written, unless force is set, which gives "0:00". 3909
    // seconds is 1 h 5 min 9 s. Hours are never folded into days, so 90000 seconds is "25:00:00".
    const struct { int seconds; bool force; const char* out; } cases[] = {
        {0, false, "0"},   {0, true, "0:00"},      {9, false, "9"},
        {65, false, "1:05"}, {3600, false, "1:00:00"}, {3909, false, "1:05:09"},
        {90000, false, "25:00:00"},
    };
    for (const auto& c : cases) {
        std::string out;
        formatDuration(c.seconds, out, c.force);
        EXPECT_EQ(out, c.out) << c.seconds;
    }
}

TEST(StringUtil, LowerCasingIsAsciiByteWiseAndCut)
{
    // Only A to Z change; the high byte 0xC4 is left as it is.
    EXPECT_EQ(toLowerCopy("MiXeD \xC4 Z"), "mixed \xC4 z");
    std::string big(3000, 'A');
    toLowerInPlace(big);
    // Lowering in place also cuts the string to 2047 characters.
    EXPECT_EQ(big, std::string(2047, 'a'));
}

TEST(StringUtil, TrimAndAffixes)
{
    std::string out = "x";
    // out starts as "x" to show that trimCopy replaces its contents instead of appending to them.
    trimCopy("  a b \t\n", out);
    EXPECT_EQ(out, "a b");
    trimCopy(" \t ", out);
    EXPECT_EQ(out, "");
    trimCopy("\xA0" "x", out); // a high byte is not white space and never crashes
    EXPECT_EQ(out, "\xA0" "x");
    EXPECT_TRUE(startsWith("abc", "ab"));
    EXPECT_FALSE(startsWith("a", "ab"));
    // endsWith takes the suffix first, so ".xml" is not a suffix of the shorter "xml".
    EXPECT_TRUE(endsWith(".xml", "a.xml"));
    EXPECT_FALSE(endsWith(".xml", "xml"));
}

TEST(StringUtil, WithSubjectNamesTheSubjectOnce)
{
    // The "subject: " prefix is skipped only when the message already starts with exactly that
    // prefix. "a.pngx:" or a path that ends in the subject does not count, and an empty message
    // gives the subject alone.
    EXPECT_EQ(withSubject("a.png", "too large"), "a.png: too large");
    EXPECT_EQ(withSubject("a.png", "a.png: too large"), "a.png: too large");
    EXPECT_EQ(withSubject("a.png", "a.pngx: odd"), "a.png: a.pngx: odd");
    EXPECT_EQ(withSubject("a.png", "images/a.png: elsewhere"), "a.png: images/a.png: elsewhere");
    EXPECT_EQ(withSubject("a.png", ""), "a.png");
}

TEST(StringUtil, CommaListsAndSlashPairs)
{
    std::vector<std::string> items{"kept"};
    // This form lower-cases each item, keeps inner blanks and skips empty items. It appends after
    // what the vector already held and returns the number added, 3 here.
    EXPECT_EQ(splitCommaList("A, b,,C,", items), 3);
    EXPECT_EQ(items, (std::vector<std::string>{"kept", "a", " b", "c"}));
    EXPECT_EQ(splitCommaList(",,", items), 0);

    std::vector<std::pair<std::string, std::string>> pairs;
    // Each comma item is lower-cased and split at a slash; an item without a slash gets an empty
    // second half.
    splitSlashPairList(pairs, "Foo/Bar,baz");
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"foo", "bar"}, {"baz", ""}}));
    std::string a, b;
    // Only the first slash splits, so "x/y/z" gives "x" and "y/z".
    splitAtSlash("x/y/z", a, b);
    EXPECT_EQ(a, "x");
    EXPECT_EQ(b, "y/z");
}

TEST(StringUtil, CommaListSetFormKeepsBlanksDropsEmptiesAndHonoursBrackets)
{
    struct Case {
        const char* text;
        bool lowerCase;
        char open, close;
        std::set<std::string> expected;
        int added;
    };
    const Case cases[] = {
        {"A, b,,a,", false, 0, 0, {"keep", "A", " b", "a"}, 3},
        {"A, b,,a,", true, 0, 0, {"keep", "a", " b"}, 2},
        {"f(a,b),g", true, '(', ')', {"keep", "f(a,b)", "g"}, 2},
        {"f(a,b),g", true, 0, 0, {"keep", "f(a", "b)", "g"}, 3},
        {"x),y(,z", false, '(', ')', {"keep", "x)", "y(,z"}, 2},  // a stray close never goes below 0
        {"", true, '(', ')', {"keep"}, 0},
        {"keep", true, 0, 0, {"keep"}, 0},  // the set is not cleared; a name it holds adds nothing
    };
    for (const Case& c : cases) {
        std::set<std::string> names{"keep"};
        // With lowerCase set, "A" and "a" become one name, so 2 are added instead of 3. A comma
        // between the open and close characters does not split, and 0 for both turns bracket
        // handling off.
        EXPECT_EQ(splitCommaList(c.text, names, c.lowerCase, c.open, c.close), c.added) << c.text;
        EXPECT_EQ(names, c.expected) << c.text;
    }
}

TEST(StringUtil, CommaListRecordFormMakesOneRecordPerItemInOrder)
{
    struct Named {
        explicit Named(std::string n) : name(std::move(n)) {}
        std::string name;
    };
    std::vector<Named> records;
    // Each non-empty item builds one record through Named's string constructor; '[' and ']' keep
    // "[x,y]" whole, and " a" keeps its leading blank.
    EXPECT_EQ(splitCommaList("B,,[x,y], a", records, false, '[', ']'), 3);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].name, "B");
    EXPECT_EQ(records[1].name, "[x,y]");
    EXPECT_EQ(records[2].name, " a");
}

TEST(StringUtil, ParseFloatListSortsDistinctItems)
{
    std::vector<float> out;
    // The empty item is skipped and the repeated 1 is dropped, leaving 3 values.
    EXPECT_EQ(parseFloatList(out, "3,1,,2,1"), 3);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3}));
    out.clear();
    EXPECT_EQ(parseFloatList(out, "9,10"), 2);
    // The result has 10 before 9, which is the items' text order ("10" sorts before "9"), not
    // numeric order.
    EXPECT_EQ(out, (std::vector<float>{10, 9}));
    out.clear();
    EXPECT_EQ(parseFloatList(out, ""), 0);
    EXPECT_TRUE(out.empty());
}

} // namespace
