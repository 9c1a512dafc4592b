// Walking a parameter sequence: the weighted pick at a given r and from the
// seeded generator, selectors cycling per pool from the second set, the
// position wrapping after the last entry, and look-aheads that keep it.

#include "engine/Params.h"
#include "engine/Random.h"
#include "source/data/ParamSequenceClass.h"
#include "source/data/ParamSequenceEntrySingle.h"
#include "source/data/ParamSequenceInstanceBase.h"
#include "source/data/ParamSequenceRandom.h"
#include "source/data/ParamSequenceSelector.h"
#include "tests/support/ParamName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A concrete sequence class that creates no instances, so tests can fill its entries by hand.
class TestSequenceClass : public ParamSequenceClass {
public:
    AbstractClassInstance* createInstance(void*) override { return nullptr; }
};

// Each set carries only "n", and nameOf reads it back to tell the sets apart.
engine::Params* named(const std::string& n)
{
    auto* params = new engine::Params;
    params->set("n", n);
    return params;
}

using testsupport::nameOf;

// A random of the given weights, its sets named "1", "2", ...
RefPtr<ParamSequenceRandom> weighted(const std::vector<float>& weights)
{
    RefPtr<ParamSequenceRandom> random(new ParamSequenceRandom);
    // Names start at 1: the set for weights[0] is "1".
    for (std::size_t i = 0; i < weights.size(); ++i)
        random->addEntry(named(std::to_string(i + 1)), weights[i]);
    return random;
}

RefPtr<ParamSequenceSelector> selector(const std::vector<std::string>& names)
{
    RefPtr<ParamSequenceSelector> made(new ParamSequenceSelector);
    for (const std::string& n : names)
        made->addEntry(named(n));
    return made;
}

TEST(ParamSequenceRandom, PicksTheFirstSetWhoseRunningTotalIsNotBelowR)
{
    RefPtr<ParamSequenceRandom> random = weighted({1, 2, 1});
    // Running totals are 1, 3, 4, so the total weight is 4.
    ASSERT_EQ(random->choices.getTotalWeight(), 4.0f);
    struct Case {
        float r;
        const char* picked;
    };
    // r 0 and 1 give "1" (total 1); 1.5 and 3 give "2" (total 3); 3.5 and 4 give "3" (total 4); an
    // r equal to a total stays on that set.
    for (const Case& c : {Case{0.0f, "1"}, Case{1.0f, "1"}, Case{1.5f, "2"}, Case{3.0f, "2"}, Case{3.5f, "3"},
                          Case{4.0f, "3"}})
        EXPECT_EQ(nameOf(random->pickAt(c.r)), c.picked) << "r " << c.r;
}

TEST(ParamSequenceRandom, DrawsREqualToRandTimesTheStepTimesTheTotal)
{
    RefPtr<ParamSequenceRandom> random = weighted({1, 2, 1, 3, 0.5f});
    std::vector<std::string> expected;
    engine::srand(77);
    for (int i = 0; i < 200; ++i) {
        // getParams draws r as rand() times 1/32767 times the total, here 1+2+1+3+0.5 = 7.5; the
        // product is formed in the same order so float rounding matches the replay below.
        const float r = static_cast<float>(engine::rand()) * (1.0f / 32767.0f) * 7.5f;
        expected.push_back(nameOf(random->pickAt(r)));
    }
    engine::srand(77);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(nameOf(random->getParams(nullptr)), expected[i]) << "draw " << i;
}

TEST(ParamSequenceRandom, EmptyGivesNothingAndASingleSetComesWithoutADraw)
{
    // A random with no sets returns null.
    EXPECT_EQ(weighted({})->getParams(nullptr), nullptr);

    // With one set, getParams returns it without calling rand: after reseeding with 5, the next
    // rand() still equals the first value seen.
    RefPtr<ParamSequenceRandom> single = weighted({0.25f});
    engine::srand(5);
    const int first = engine::rand();
    engine::srand(5);
    EXPECT_EQ(nameOf(single->getParams(nullptr)), "1");
    EXPECT_EQ(engine::rand(), first) << "the generator was not drawn from";
}

TEST(ParamSequenceSelector, CyclesFromTheSecondSetSeparatelyForEveryPool)
{
    // The selector keeps a separate place for each pool: the first pool sees b, c, a, b, the
    // second starts at b, and the first then goes on to c.
    TestSequenceClass sequence;
    RefPtr<ParamSequenceSelector> abc = selector({"a", "b", "c"});
    ParamSequenceInstanceBase first(&sequence);
    ParamSequenceInstanceBase second(&sequence);

    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i)
        seen.push_back(nameOf(abc->getParams(&first)));
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "c", "a", "b"}));
    EXPECT_EQ(nameOf(abc->getParams(&second)), "b");
    EXPECT_EQ(nameOf(abc->getParams(&first)), "c");

    // Without a pool there is no place to keep, so the result is null; an empty selector is null
    // too, and a selector of one always gives its only set.
    EXPECT_EQ(abc->getParams(nullptr), nullptr) << "no pool, no place";
    EXPECT_EQ(selector({})->getParams(&first), nullptr);
    EXPECT_EQ(nameOf(selector({"only"})->getParams(&first)), "only");
}

class ParamSequenceWalk : public ::testing::Test {
protected:
    // Entries: item x, selector (a, b, c), item y.
    ParamSequenceWalk()
    {
        // The walk is x, selector, y, so seven requests give x b y x c y x, with the selector
        // stepping once per pass.
        sequence.entries.emplace_back(new ParamSequenceEntrySingle(named("x")));
        sequence.entries.emplace_back(selector({"a", "b", "c"}));
        sequence.entries.emplace_back(new ParamSequenceEntrySingle(named("y")));
    }

    std::vector<std::string> take(ParamSequenceInstanceBase& pool, int count)
    {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i)
            seen.push_back(nameOf(pool.takeNextParams()));
        return seen;
    }

    TestSequenceClass sequence;
};

TEST_F(ParamSequenceWalk, WrapsToTheFirstEntryAfterTheLast)
{
    ParamSequenceInstanceBase pool(&sequence);
    EXPECT_EQ(take(pool, 7), (std::vector<std::string>{"x", "b", "y", "x", "c", "y", "x"}));
}

TEST_F(ParamSequenceWalk, ALookAheadKeepsThePosition)
{
    ParamSequenceInstanceBase pool(&sequence);
    // A peek before any take shows the first entry.
    EXPECT_EQ(nameOf(pool.peekNextParams()), "x");
    EXPECT_EQ(take(pool, 3), (std::vector<std::string>{"x", "b", "y"}));
    EXPECT_EQ(nameOf(pool.peekNextParams()), "x") << "a look-ahead at the end wraps too";
    // After three takes the position is 3, one past the last entry; the peek wraps to show x but
    // leaves the position at 3, and the selector is not stepped, so c still follows b.
    EXPECT_EQ(pool.position, 3u) << "and puts the position back where it stood";
    EXPECT_EQ(take(pool, 2), (std::vector<std::string>{"x", "c"}));
}

TEST(ParamSequenceInstance, AnEmptyClassYieldsNothing)
{
    // A class with no entries gives null from take and peek and leaves the position at 0.
    TestSequenceClass empty;
    ParamSequenceInstanceBase pool(&empty);
    EXPECT_EQ(pool.takeNextParams(), nullptr);
    EXPECT_EQ(pool.peekNextParams(), nullptr);
    EXPECT_EQ(pool.position, 0u);
}

} // namespace
