// The project's random generator: values 0..32767 like the classic C runtime
// rand(), one generator state per thread, seedable for tests.
//
// A program seeds it once at its start (seedRandomAtStartUp): from the seed
// it is given (the command line's "seed" option, else the environment
// variable VH_SEED) or else from the clock. That start seed seeds the main
// thread, and each worker thread that draws numbers takes its own seed from
// nextThreadSeed as it is started, so that one start seed gives the same
// numbers on every thread in every run that starts its threads in the same
// order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class CmdLineParser;

constexpr int kRandMax = 32767;

// The environment variable and the command-line option that give the start seed.
constexpr const char* kSeedVariable = "VH_SEED";
constexpr const char* kSeedOption = "seed";

int rand();
void srand(uint32_t seed);

// A value drawn from [lo, hi]: lo + r * (hi - lo) with r = rand() / 32767,
// in single precision (one draw).
float randomFloat(float lo, float hi);

// Seeds the calling thread with the seed, keeps it as the start seed and
// starts the worker seeds over.
void setStartSeed(uint32_t seed);
uint32_t getStartSeed();
// The seed of the next worker thread: the start seed mixed with the number
// of worker seeds handed out before. Safe on any thread.
uint32_t nextThreadSeed();

// An unsigned decimal number of 32 bits ("0" to "4294967295", digits only),
// or nothing for any other text.
std::optional<uint32_t> parseSeed(const std::string& text);

// The start of a program: the seed from the command line's "seed" value
// (-seed:<n>), else from VH_SEED, else from the clock; a given text that is
// not an unsigned decimal is named in the log and the clock is used. Sets it
// as the start seed, logs "RANDOM SEED <n>" through the engine and returns it.
uint32_t seedRandomAtStartUp(const CmdLineParser* commandLine);

} // namespace engine
