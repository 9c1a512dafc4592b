// The generator's start seed: where a program's start takes it from (the
// command line, then VH_SEED, then the clock), what it logs, and the seeds
// the worker threads derive from it.
#include "engine/CmdLineParser.h"
#include "engine/Random.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::ScopedEnv;

// Only plain digits whose value fits in 32 bits are accepted: leading zeros pass, so "007" is 7,
// while "4294967296" (one past the largest value), a sign, a leading space, trailing letters, a
// hex prefix, a decimal point or empty text give no seed.
TEST(RandomSeedText, OnlyAnUnsignedDecimalOf32BitsIsASeed)
{
    struct Case {
        const char* text;
        std::optional<uint32_t> seed;
    };
    const Case cases[] = {
        {"0", 0u},          {"007", 7u},       {"4294967295", 4294967295u},
        {"4294967296", {}}, {"99999999999", {}}, {"-1", {}},
        {"+5", {}},         {" 5", {}},        {"12a", {}},
        {"", {}},           {"0x10", {}},      {"1.5", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::parseSeed(c.text), c.seed) << '"' << c.text << '"';
}

// setStartSeed seeds the calling thread the way srand does and restarts the worker seed sequence;
// nextThreadSeed hands out distinct seeds that also differ from the start seed.
TEST(RandomStartSeed, TheStartSeedSeedsTheCallingThreadAndRestartsTheWorkersSeeds)
{
    engine::setStartSeed(5);
    const int first = engine::rand();
    const uint32_t worker1 = engine::nextThreadSeed();
    const uint32_t worker2 = engine::nextThreadSeed();
    engine::srand(5);
    EXPECT_EQ(engine::rand(), first);
    EXPECT_NE(worker1, worker2);
    EXPECT_NE(worker1, 5u);

    // Setting the same start seed again replays the same worker seeds in order, and a different
    // start seed changes the first of them.
    engine::setStartSeed(5);
    EXPECT_EQ(engine::getStartSeed(), 5u);
    EXPECT_EQ(engine::nextThreadSeed(), worker1);
    EXPECT_EQ(engine::nextThreadSeed(), worker2);
    engine::setStartSeed(6);
    EXPECT_NE(engine::nextThreadSeed(), worker1);
}

// If the state were shared, the main thread's 100 draws could shift the worker's values; reseeding
// here with the same seed must reproduce all four.
TEST(RandomStartSeed, EachThreadDrawsFromItsOwnState)
{
    engine::setStartSeed(11);
    const uint32_t seed = engine::nextThreadSeed();
    std::vector<int> onWorker;
    std::thread worker([&] {
        engine::srand(seed);
        for (int i = 0; i < 4; ++i)
            onWorker.push_back(engine::rand());
    });
    // The main thread's draws meanwhile do not move the worker's sequence.
    for (int i = 0; i < 100; ++i)
        engine::rand();
    worker.join();
    engine::srand(seed);
    for (int value : onWorker)
        EXPECT_EQ(engine::rand(), value);
}

class RandomStartUp : public testsupport::HeadlessEngineTest {
protected:
    // Parses the command line and clears the log so that it holds only the start-up lines, then
    // returns the seed that seedRandomAtStartUp chose.
    uint32_t start(const char* commandLine)
    {
        engine::CmdLineParser parser;
        parser.parse(commandLine);
        engine().clearLog();
        return engine::seedRandomAtStartUp(&parser);
    }
};

TEST_F(RandomStartUp, TheCommandLineComesBeforeTheEnvironmentAndTheSeedIsLogged)
{
    // VH_SEED holds a valid 77, yet -seed:99 wins, is logged, and seeds the calling thread exactly
    // as srand(99) would.
    ScopedEnv variable(engine::kSeedVariable, "77");
    EXPECT_EQ(start("-log -seed:99"), 99u);
    EXPECT_EQ(engine().getLog(), "RANDOM SEED 99\n");
    EXPECT_EQ(engine::getStartSeed(), 99u);
    const int first = engine::rand();
    engine::srand(99);
    EXPECT_EQ(engine::rand(), first);

    // With no -seed on the command line, the variable's 77 is used.
    EXPECT_EQ(start("-log"), 77u);
    EXPECT_EQ(engine().getLog(), "RANDOM SEED 77\n");
}

TEST_F(RandomStartUp, WithoutAGivenSeedTheClockSeedsAndTheLogSaysWhich)
{
    // The clock's value can't be known in advance, so the test only checks that the return value,
    // the log and getStartSeed agree.
    ScopedEnv variable(engine::kSeedVariable, nullptr);
    const uint32_t seed = start("");
    EXPECT_EQ(engine().getLog(), "RANDOM SEED " + std::to_string(seed) + "\n");
    EXPECT_EQ(engine::getStartSeed(), seed);
}

TEST_F(RandomStartUp, ASeedThatIsNoNumberIsNamedAndTheClockSeeds)
{
    struct Case {
        const char* commandLine;
        const char* variable;
        std::string named;
    };
    // A bad command-line seed goes to the clock even when VH_SEED holds a valid 5, a bare -seed is
    // named with empty text, and VH_SEED values with a sign or past 32 bits are rejected.
    const Case cases[] = {
        {"-seed:12x", "5", "-seed \"12x\""},
        {"-seed", nullptr, "-seed \"\""},
        {"", "-3", "VH_SEED \"-3\""},
        {"", "4294967296", "VH_SEED \"4294967296\""},
    };
    for (const Case& c : cases) {
        ScopedEnv variable(engine::kSeedVariable, c.variable);
        const uint32_t seed = start(c.commandLine);
        EXPECT_EQ(engine().getLog(), "RANDOM SEED OF " + c.named + " IS NOT AN UNSIGNED DECIMAL; THE CLOCK SEEDS\n" +
                                         "RANDOM SEED " + std::to_string(seed) + "\n")
            << c.commandLine << " " << (c.variable ? c.variable : "");
    }
}

} // namespace
