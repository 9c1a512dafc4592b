// A statistics-screen row's arithmetic: how terms resolve (numbers, the
// row's formulas, game statistics), formulas that reach themselves, and how
// values are written into a text item.

#include "engine/RefPtr.h"
#include "source/data/GameStatsScreenClass.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/HeadlessEngineTest.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using Row = GameStatsScreenClass::Stat;
using GameStatsScreenRow = testsupport::HeadlessEngineTest;

// Builds a formula from two term names and the shared operation looked up by name; an unknown
// operation name gives add.
StatFormula formula(const std::string& first, const std::string& second, const std::string& operation)
{
    StatFormula f;
    f.statName1 = first;
    f.statName2 = second;
    f.operation = &statOperationByName(operation);
    return f;
}

// A lookup over fixed statistics that records every name it was asked.
struct FakeStats {
    std::map<std::string, float> values;
    std::vector<std::string> asked;

    // The lambda captures this, so the FakeStats must outlive every call. Unknown names give -1.
    GameStatsScreenClass::StatLookup lookup()
    {
        return [this](const std::string& name) {
            asked.push_back(name);
            auto it = values.find(name);
            return it == values.end() ? -1.0f : it->second;
        };
    }
};

TEST_F(GameStatsScreenRow, TermsAreNumbersThenFormulasThenStatistics)
{
    Row row;
    row.formulas["ratio"] = formula("bonusitemsclicked", "totalbonusitems", "percent");
    row.formulas["__display"] = formula("ratio", "", "add");
    row.formulas["0"] = formula("7", "", "add");  // "0" is not a number: it names this formula
    FakeStats stats{{{"bonusitemsclicked", 3}, {"totalbonusitems", 4}, {"score", 1200}}, {}};

    struct Case {
        const char* term;
        float value;
    };
    // An empty term gives 0. Number text is parsed directly. "score" comes from the statistics.
    // "ratio" is 3 / 4 * 100 = 75. "__display" adds "ratio" to an empty term, giving 75 + 0. "0"
    // resolves to its formula, 7 + 0.
    for (const Case& c : {Case{"", 0}, Case{"2.5", 2.5f}, Case{"-3", -3}, Case{"score", 1200},
                          Case{"ratio", 75}, Case{"__display", 75}, Case{"0", 7}})
        EXPECT_EQ(row.evaluateTerm(c.term, stats.lookup()), c.value) << c.term;
    EXPECT_EQ(row.evaluateFormula(row.formulas["__display"], stats.lookup()), 75.0f);
}

TEST_F(GameStatsScreenRow, ZeroTextGoesToTheStatisticsAndAZeroDivisorGivesZero)
{
    Row row;
    row.formulas["a"] = formula("2.5", "0", "percent");
    FakeStats stats{{{"0", 0.0f}}, {}};
    // The text "0" is not read as a number, so it falls through to the statistics, which give 0.
    // Percent with a zero divisor then yields 0.
    EXPECT_EQ(row.evaluateTerm("a", stats.lookup()), 0.0f);
    // Only "0" reached the lookup: the number "2.5" never does.
    EXPECT_EQ(stats.asked, std::vector<std::string>{"0"});
}

TEST_F(GameStatsScreenRow, FormulasThatReachThemselvesAreFoundAndRefused)
{
    struct Case {
        std::map<std::string, StatFormula> formulas;
        const char* circular;
    };
    const Case cases[] = {
        {{{"a", formula("b", "1", "add")}, {"b", formula("2", "a", "add")}}, "a"},
        {{{"self", formula("self", "", "add")}}, "self"},
        {{{"a", formula("x", "c", "add")}, {"c", formula("d", "", "add")}, {"d", formula("c", "", "add")}}, "c"},
        // A shared operand reached twice is no cycle, nor is a number that
        // reads like a formula's name.
        {{{"a", formula("b", "b", "add")}, {"b", formula("score", "", "add")}}, ""},
        {{{"5", formula("5", "", "add")}}, ""},
    };
    for (const Case& c : cases) {
        Row row;
        row.formulas = c.formulas;
        EXPECT_EQ(row.findCircularFormula(), c.circular);
        GameStatsScreenClass screen;
        screen.rows.push_back(row);
        // checkLastRow raises the same cycle as an error and raises nothing when there is none.
        const std::string error = testsupport::errorOf([&] { screen.checkLastRow(); });
        if (*c.circular)
            EXPECT_EQ(error, std::string("CIRCULAR REFERENCE IN STAT FORMULA \"") + c.circular + "\"");
        else
            EXPECT_EQ(error, "");
    }
}

TEST_F(GameStatsScreenRow, EvaluationRefusesACycleInsteadOfOverflowing)
{
    Row row;
    row.formulas["a"] = formula("b", "", "add");
    row.formulas["b"] = formula("a", "", "add");
    FakeStats stats;
    const std::string error = testsupport::errorOf([&] { row.evaluateTerm("a", stats.lookup()); });
    // Evaluation detects the cycle and raises an error instead of recursing. rfind at position 0
    // checks only the message's start, since more text may follow it.
    EXPECT_EQ(error.rfind("CIRCULAR REFERENCE IN STAT FORMULA \"a\"", 0), 0u) << error;
}

TEST_F(GameStatsScreenRow, ShowValueWritesEachFormat)
{
    struct Case {
        StatDisplayFormat format;
        float value;
        const char* text;
    };
    // Percent and normal values are cut down to whole numbers: 66.9 shows as 66. Normal values
    // group thousands with commas. Time shows minutes:seconds with two-digit seconds: 75.5 gives
    // 1:15 and 5 gives 0:05.
    for (const Case& c : {Case{StatDisplayFormat::Percent, 0.0f, "0%"}, Case{StatDisplayFormat::Percent, 66.9f, "66%"},
                          Case{StatDisplayFormat::Normal, 1234567.8f, "1,234,567"},
                          Case{StatDisplayFormat::Normal, 12.0f, "12"}, Case{StatDisplayFormat::Time, 75.5f, "1:15"},
                          Case{StatDisplayFormat::Time, 5.0f, "0:05"}}) {
        RefPtr<TextItem> item(new TextItem);
        Row::showValue(item.get(), c.format, c.value);
        EXPECT_EQ(item->getString(), c.text) << static_cast<int>(c.format) << " " << c.value;
    }
}

TEST_F(GameStatsScreenRow, ValuesBeyondTheIntRangeAreShownAtTheLimitNotConvertedOutOfRange)
{
    struct Case {
        float value;
        const char* text;
    };
    // Values are clamped to the int range before conversion: infinity shows the maximum and NaN
    // shows 0. Rounding is downward, so -0.5 gives -1.
    for (const Case& c : {Case{1e12f, "2147483647%"}, Case{-1e12f, "-2147483648%"},
                          Case{std::numeric_limits<float>::infinity(), "2147483647%"},
                          Case{std::numeric_limits<float>::quiet_NaN(), "0%"}, Case{-0.5f, "-1%"}}) {
        RefPtr<TextItem> item(new TextItem);
        Row::showValue(item.get(), StatDisplayFormat::Percent, c.value);
        EXPECT_EQ(item->getString(), c.text) << c.value;
    }
}

TEST_F(GameStatsScreenRow, DisplayFormatsAreExactWords)
{
    EXPECT_EQ(parseStatDisplayFormat("percent"), StatDisplayFormat::Percent);
    EXPECT_EQ(parseStatDisplayFormat("time"), StatDisplayFormat::Time);
    // Only the exact lowercase words "percent" and "time" are recognized. Any other text,
    // including other cases and the empty string, gives Normal.
    for (const char* text : {"normal", "Time", "PERCENT", "", "clock"})
        EXPECT_EQ(parseStatDisplayFormat(text), StatDisplayFormat::Normal) << text;
}

} // namespace
