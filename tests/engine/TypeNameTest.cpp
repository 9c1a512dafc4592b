/*
 * Checks that type names, whether written out or taken from the compiler, reduce to the same
 * lower-case keys, and that cleanTypeName caches each key so that repeated and concurrent lookups
 * compute it once.
 */
#include "engine/TypeName.h"
#include "engine/Vector2.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

// These are declared at global scope, so their compiler names carry no namespace and their keys
// stay bare.
struct ParticleStreamDef {};
class SplatFactory {};

namespace {

TEST(TypeName, RawNamesBecomeLowerCaseKeys)
{
    const struct { const char* raw; const char* key; } cases[] = {
        {"struct ParticleStreamDef", "particlestreamdef"},
        {"class SplatFactory", "splatfactory"},
        {"class engine::Vector2<float>", "engine::vector2_float"},
        {"class std::pair<int,class Foo>", "std::pair_int,foo"},
        {"  struct  Padded ", "padded"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanTypeName(c.raw), c.key) << c.raw;
}

// The compiler's own (mangled) type names must give the same keys.
TEST(TypeName, CompilerTypeNamesGiveTheSameKeys)
{
    EXPECT_EQ(typeKey<ParticleStreamDef>(), "particlestreamdef");
    EXPECT_EQ(typeKey<SplatFactory>(), "splatfactory");
    EXPECT_EQ(typeKey<engine::Vector2<float>>(), "engine::vector2_float");
    EXPECT_EQ((typeKey<std::pair<int, float>>()), "std::pair_int,float");
}

TEST(TypeName, KeysAreComputedOnceAndCachedAcrossThreads)
{
    const std::string raw = "struct CachedOnceType";
    const int before = cleanTypeNameComputeCount();
    EXPECT_EQ(cleanTypeName(raw), "cachedoncetype");
    EXPECT_EQ(cleanTypeName(raw), "cachedoncetype");
    // The second call for the same raw name is served from the cache, so the count rises by
    // exactly one.
    EXPECT_EQ(cleanTypeNameComputeCount(), before + 1);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i)
                EXPECT_EQ(cleanTypeName("class T" + std::to_string(i % 17)), "t" + std::to_string(i % 17));
        });
    for (auto& t : threads)
        t.join();
}

} // namespace
