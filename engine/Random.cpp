/*
 * Implements a per-thread linear congruential generator and the bookkeeping of the start seed.
 * rand advances the calling thread's state and returns its bits 16 to 30, and srand replaces that
 * state. seedRandomAtStartUp picks a seed from the command line, the environment or the clock and
 * hands it to setStartSeed. setStartSeed stores the seed, resets the worker counter and seeds the
 * calling thread. nextThreadSeed then derives each worker's seed from the stored seed and a shared
 * counter.
 */
#include "engine/Random.h"

#include "engine/CmdLineParser.h"
#include "engine/Engine.h"

#include <atomic>
#include <chrono>
#include <cstdlib>

#include <unistd.h>

namespace engine {

namespace {

// A thread that never calls srand starts from 1, so it draws the same sequence as every other
// unseeded thread.
thread_local uint32_t state = 1;

std::atomic<uint32_t> g_startSeed{1};
std::atomic<uint32_t> g_threadSeedsGiven{0};

// A 32-bit finaliser: every input bit reaches every output bit, so seeds one
// apart give unrelated sequences.
uint32_t mixSeed(uint32_t value)
{
    value ^= value >> 16;
    value *= 0x7feb352du;
    value ^= value >> 15;
    value *= 0x846ca68bu;
    value ^= value >> 16;
    return value;
}

uint32_t clockSeed()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto ticks = static_cast<uint64_t>(now);
    return mixSeed(static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32) ^
                   (static_cast<uint32_t>(getpid()) << 16));
}

} // namespace

int rand()
{
    state = state * 214013u + 2531011u;
    // Masking bits 16 to 30 keeps the result in 0..32767 (kRandMax).
    return static_cast<int>((state >> 16) & 0x7fffu);
}

void srand(uint32_t seed)
{
    state = seed;
}

float randomFloat(float lo, float hi)
{
    const float r = static_cast<float>(rand()) * (1.0f / static_cast<float>(kRandMax));
    return lo + r * (hi - lo);
}

void setStartSeed(uint32_t seed)
{
    g_startSeed.store(seed);
    g_threadSeedsGiven.store(0);
    srand(seed);
}

uint32_t getStartSeed()
{
    return g_startSeed.load();
}

uint32_t nextThreadSeed()
{
    // fetch_add returns the count before the increment, so concurrent callers get distinct
    // indices. The first worker gets index 1, which differs from the main thread's raw start seed.
    const uint32_t index = g_threadSeedsGiven.fetch_add(1) + 1;
    return mixSeed(g_startSeed.load() + index * 0x9e3779b9u);
}

std::optional<uint32_t> parseSeed(const std::string& text)
{
    // Ten digits at most keeps the 64-bit accumulation from overflowing. The range check below
    // still rejects, for example, "4294967296".
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > 0xffffffffull)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

uint32_t seedRandomAtStartUp(const CmdLineParser* commandLine)
{
    Engine* engine = getEngine();
    std::optional<std::string> given;
    std::string source;
    if (commandLine && commandLine->has(kSeedOption)) {
        // A bare -seed with no value gives empty text, which parseSeed rejects, so the clock seeds
        // and the rejection is logged.
        given = commandLine->hasValue(kSeedOption) ? commandLine->getValue(kSeedOption) : "";
        source = std::string("-") + kSeedOption;
    } else if (const char* variable = std::getenv(kSeedVariable)) {
        given = variable;
        source = kSeedVariable;
    }
    std::optional<uint32_t> seed;
    if (given) {
        seed = parseSeed(*given);
        if (!seed && engine)
            engine->log("RANDOM SEED OF %s \"%s\" IS NOT AN UNSIGNED DECIMAL; THE CLOCK SEEDS\n", source.c_str(),
                        given->c_str());
    }
    const uint32_t value = seed ? *seed : clockSeed();
    setStartSeed(value);
    if (engine)
        engine->log("RANDOM SEED %u\n", value);
    return value;
}

} // namespace engine
