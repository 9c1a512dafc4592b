/*
 * Checks Params, a map of strings with case-insensitive keys. Its typed getters parse the stored
 * text and return the caller's default when the key is missing, and for most types also when the
 * text does not read. Numbers follow C library parsing, so unreadable text gives 0. There are
 * extra text forms for ranges, vectors, rectangles, colours and pivot keywords. The helper one
 * builds a map with a single entry, so each case exercises one value, and copyInto merges one map
 * into another.
 */
#include "engine/Params.h"

#include <gtest/gtest.h>

namespace {

engine::Params one(const std::string& key, const std::string& value)
{
    engine::Params p;
    p.set(key, value);
    return p;
}

TEST(Params, KeysIgnoreCaseAndValuesKeepIt)
{
    engine::Params p;
    p.set("Image", "Foo.PNG");
    EXPECT_TRUE(p.has("IMAGE"));
    EXPECT_EQ(p.getString("image", "x"), "Foo.PNG");
    EXPECT_EQ(p.getString("missing", "x"), "x");
}

TEST(Params, LowerCaseValuesChangesEveryValueWholeAndKeepsTheKeys)
{
    engine::Params p;
    p.set("Image", "Foo.PNG");
    p.set("empty", "");
    const std::string longValue = std::string(3000, 'A') + "Z";
    p.set("long", longValue);
    p.lowerCaseValues();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p.getString("image", "x"), "foo.png");
    EXPECT_TRUE(p.has("empty"));
    EXPECT_EQ(p.getString("empty", "x"), "");
    // Longer than the formatting buffers, and still not cut.
    EXPECT_EQ(p.getString("long", "x"), std::string(3000, 'a') + "z");
    // Iteration is not in insertion order: "empty" was added second but comes first.
    EXPECT_EQ(p.entries().begin()->first, "empty");
}

TEST(Params, BoolIsExactlyTrueOrFalse)
{
    // Only the exact words true and false are read. True, 1 and the empty text all give back the
    // default, which is why the expected value equals def in those rows.
    const struct { const char* text; bool def; bool expected; } cases[] = {
        {"true", false, true}, {"false", true, false}, {"True", false, false},
        {"1", true, true},     {"", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(one("b", c.text).getBool("b", c.def), c.expected) << c.text;
}

TEST(Params, IntAndFloatReadLikeTheCLibrary)
{
    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    // Unreadable text gives 0, not the default, and a value past the int range saturates at
    // 2147483647.
    EXPECT_EQ(one("n", "  -42abc").getInt("n", 7), -42);
    EXPECT_EQ(one("n", "abc").getInt("n", 7), 0);
    EXPECT_EQ(one("n", "99999999999").getInt("n", 7), 2147483647);
    // 1.5e1 reads as 15 before the stray x stops the read.
    EXPECT_FLOAT_EQ(one("f", "1.5e1x").getFloat("f", 2), 15.0f);
    EXPECT_FLOAT_EQ(one("f", "x").getFloat("f", 2), 0.0f);
}

TEST(Params, RangeForms)
{
    const std::pair<float, float> def{9, 10};
    // A range is either one number n, read as (n, n), or (a, b) with blanks allowed inside the
    // parentheses. When only the second number fails to read, just the default's maximum is kept.
    const struct { const char* text; std::pair<float, float> expected; } cases[] = {
        {"0.5", {0.5f, 0.5f}},
        {"(0.5, 2)", {0.5f, 2.0f}},
        {"( 1.5,2 )", {1.5f, 2.0f}},
        {" (0.5, 2)", {9, 10}}, // a leading blank reads a plain number, which fails
        {"(x, 2)", {9, 10}},
        {"(3, x)", {3, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(one("r", c.text).getRange("r", def), c.expected) << c.text;
}

// A value that does not read as a number once gave (default minimum,
// default minimum), narrowing a spread to nothing; it keeps the default.
TEST(Params, RegressionAnUnreadableRangeKeepsTheWholeDefault)
{
    const std::pair<float, float> def{720, 1080};
    for (const char* text : {"", "fast", "-", " (0.5, 2)", "[1, 2]", "x0.5"})
        EXPECT_EQ(one("r", text).getRange("r", def), def) << '"' << text << '"';
    // A blank before a plain number is skipped, so " 7" reads as (7, 7).
    EXPECT_EQ(one("r", " 7").getRange("r", def), std::make_pair(7.0f, 7.0f));
}

TEST(Params, VectorsAndRectanglesKeepDefaultsForWhatDoesNotRead)
{
    // Missing components keep their defaults: "7" gives x = 7 and takes y = 2 from the default,
    // and "1,2,3" takes its fourth value, 9, from the default. Blanks around the commas are
    // allowed.
    EXPECT_EQ(one("v", "7").getVector2i("v", {1, 2}), engine::Vector2i(7, 2));
    EXPECT_EQ(one("v", "1 , 2").getVector2i("v", {0, 0}), engine::Vector2i(1, 2));
    EXPECT_EQ(one("v", " 1.5,-2 ").getVector2f("v", {0, 0}), engine::Vector2f(1.5f, -2));
    EXPECT_EQ(one("r", "1,2,3").getRect("r", {9, 9, 9, 9}), engine::Recti(1, 2, 3, 9));
    EXPECT_EQ(one("r", "1, 2 ,3 ,4").getRect("r", {}), engine::Recti(1, 2, 3, 4));
}

TEST(Params, ColorNeedsThreeNumbersAndScalesBy255)
{
    const engine::Color def(0.1f, 0.2f, 0.3f, 0.4f);
    // Channels are divided by 255, so 128 gives 0.50196. Alpha comes from the default unless a
    // fourth number is given (51 gives 0.2), and fewer than three numbers keep the whole default.
    const engine::Color c = one("c", "255,128,0").getColor("c", def);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
    EXPECT_EQ(one("c", "255,128").getColor("c", def), def);
    EXPECT_FLOAT_EQ(one("c", "0,0,0,51").getColor("c", def).a, 51 * (1.0f / 255.0f));
    EXPECT_FLOAT_EQ(one("c", "510,0,0").getColor("c", def).r, 2.0f); // not clamped
}

TEST(Params, PivotKeywordsIgnoreCase)
{
    // Unknown words such as middle give back the default, 5.
    EXPECT_EQ(one("p", "Center").getPivot("p", 0), engine::PIVOT_CENTER);
    EXPECT_EQ(one("p", "lowerRIGHT").getPivot("p", 0), engine::PIVOT_LOWERRIGHT);
    EXPECT_EQ(one("p", "middle").getPivot("p", 5), 5);
}

TEST(Params, CopyIntoReplacesEqualKeysAndKeepsOthers)
{
    engine::Params base, derived;
    base.set("a", "1");
    base.set("b", "2");
    derived.set("B", "3");
    derived.set("c", "4");
    // Derived's B replaces base's b because keys compare without case. Base's a is kept and c is
    // added.
    derived.copyInto(base);
    EXPECT_EQ(base.getString("a"), "1");
    EXPECT_EQ(base.getString("b"), "3");
    EXPECT_EQ(base.getString("c"), "4");
}

} // namespace
