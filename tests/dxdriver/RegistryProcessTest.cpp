// The store across processes: what one process writes, the next one reads and
// verifies; a process killed inside a multi-step write leaves the old state.
#include "dxdriver/RegistryFormat.h"
#include "engine/Md5.h"
#include "tests/dxdriver/RegistryTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace dxdrivertest {
namespace {

using dxdriver::RegistryStore;

// Sets six values of different kinds on the key, forward or reversed, then seals it, so seal
// always comes after every set, the deferred string included.
void writeProgress(engine::PersistKey* key, bool reversed)
{
    auto ops = std::vector<std::function<void()>>{
        [&] { key->setString("player", "Ada"); },
        [&] { key->setInt("level", 12); },
        [&] { key->setFloat("speed", 0.75f); },
        [&] { key->setBinary("state", "\x00\x01\x02", 3); },
        [&] { key->setIntMap("medals", {{"gold", 3}, {"silver", 1}}); },
        [&] { key->setStringDeferred("classname", "std"); },
    };
    if (reversed)
        std::reverse(ops.begin(), ops.end());
    for (auto& op : ops)
        op();
    key->seal();
}

TEST_F(RegistryTest, StoreSurvivesARestart)
{
    // The child process writes and checks its own digest; the parent then opens the same store
    // fresh, so each read below depends on what reached the file before the child exited.
    const int status = runInChild([] {
        KeyRef key = root();
        writeProgress(key, false);
        return key->verify() ? 0 : 3;
    });
    ASSERT_TRUE(exitedWith(status, 0)) << status;

    KeyRef key = root();
    ASSERT_TRUE(key->exists());
    EXPECT_TRUE(key->verify());
    EXPECT_EQ(key->getString("player", ""), "Ada");
    EXPECT_EQ(key->getInt("level", 0), 12u);
    EXPECT_FLOAT_EQ(key->getFloat("speed", 0), 0.75f);
    EXPECT_EQ(key->getString("classname", ""), "std");
    std::map<std::string, int> medals;
    ASSERT_TRUE(key->getIntMap("medals", medals));
    EXPECT_EQ(medals, (std::map<std::string, int>{{"gold", 3}, {"silver", 1}}));
}

TEST_F(RegistryTest, TwoRunsWithTheSameWritesGiveIdenticalDigests)
{
    const std::string first = dir_.file("first.sqlite");
    const std::string second = dir_.file("second.sqlite");
    // Each child writes the same values to its own file, the second in reversed order; equal
    // digests afterwards show the stored digest does not depend on write order.
    for (const auto& [path, reversed] : {std::pair{first, false}, std::pair{second, true}}) {
        // Named copies are captured instead of the structured bindings, which a C++17 lambda
        // cannot capture.
        const std::string database = path;
        const bool order = reversed;
        const int status = runInChild([&] {
            RegistryStore::setDatabasePath(RegistryStore::ROOT_USER, database);
            writeProgress(root(), order);
            return 0;
        });
        ASSERT_TRUE(exitedWith(status, 0)) << status;
    }
    std::string digests[2];
    for (int i = 0; i < 2; ++i) {
        RegistryStore::setDatabasePath(RegistryStore::ROOT_USER, i == 0 ? first : second);
        KeyRef key = root();
        unsigned char digest[16] = {};
        // The digest the store keeps under "__verify" is 16 bytes; both stores are read through it
        // and turned to hex for comparison.
        ASSERT_EQ(key->getBinary("__verify", digest, 16), 16u);
        EXPECT_TRUE(key->verify());
        digests[i] = engine::md5Hex(digest);
    }
    EXPECT_EQ(digests[0], digests[1]);
}

// The kill switch the child installs: SIGKILL at the given hit of a point.
const char* g_killPoint = nullptr;
int g_killHit = 0;

void killAtPoint(const char* point)
{
    // The countdown moves only when the point name matches, so for example point "map-entry" with
    // hit 3 passes two entries and kills at the third, while "map-write" hits are ignored.
    if (g_killPoint && std::strcmp(point, g_killPoint) == 0 && --g_killHit == 0)
        std::raise(SIGKILL);
}

struct KillCase {
    const char* name;
    const char* point;
    int hit;
    std::function<void(engine::PersistKey* key)> operation;
};

class RegistryKillTest : public RegistryTest, public ::testing::WithParamInterface<KillCase> {};

// These are the medals writeProgress writes; after any kill the store must still hold exactly
// them.
const std::map<std::string, int> kOldMedals = {{"gold", 3}, {"silver", 1}};

TEST_P(RegistryKillTest, ProcessKilledInsideAWriteLeavesTheOldState)
{
    {
        // The old state is the writeProgress values plus a child key "profile", and it is verified
        // before the child process starts.
        KeyRef key = root();
        writeProgress(key, false);
        child(key, "profile")->setInt("x", 1);
        ASSERT_TRUE(key->verify());
    }
    const KillCase& c = GetParam();
    const int status = runInChild([&] {
        g_killPoint = c.point;
        g_killHit = c.hit;
        // The hook is installed only in the child, so the parent's later reads run without kill
        // points.
        RegistryStore::setFaultHook(&killAtPoint);
        c.operation(root());
        // Reaching this return makes the killedBySigkill assertion below fail, since the child
        // then exits normally.
        return 0; // the kill point was never reached
    });
    ASSERT_TRUE(killedBySigkill(status)) << status;

    KeyRef key = root();
    EXPECT_TRUE(key->verify());
    EXPECT_EQ(key->getString("player", ""), "Ada");
    EXPECT_EQ(key->getInt("level", 0), 12u);
    // The "-" default comes back only if the deferred title from the seal case was never stored.
    EXPECT_EQ(key->getString("title", "-"), "-");
    EXPECT_TRUE(child(key, "profile")->exists());
    std::map<std::string, int> medals;
    ASSERT_TRUE(key->getIntMap("medals", medals));
    EXPECT_EQ(medals, kOldMedals);
}

// Three entries give three "map-entry" hits, which is why the last-entry case uses hit 3.
const std::map<std::string, int> kNewMedals = {{"bronze", 1}, {"gold", 4}, {"platinum", 1}};

INSTANTIATE_TEST_SUITE_P(
    Writes, RegistryKillTest,
    ::testing::Values(
        KillCase{"MapWriteAfterTheDelete", "map-write", 1,
                 [](engine::PersistKey* k) { k->setIntMap("medals", kNewMedals); }},
        KillCase{"MapWriteAfterTheFirstEntry", "map-entry", 1,
                 [](engine::PersistKey* k) { k->setIntMap("medals", kNewMedals); }},
        KillCase{"MapWriteAfterTheLastEntry", "map-entry", 3,
                 [](engine::PersistKey* k) { k->setIntMap("medals", kNewMedals); }},
        KillCase{"EmptyMapWrite", "map-write", 1, [](engine::PersistKey* k) { k->setIntMap("medals", {}); }},
        KillCase{"Clear", "clear", 1, [](engine::PersistKey* k) { k->clear(); }},
        KillCase{"SealWithDeferredStrings", "seal", 1,
                 [](engine::PersistKey* k) {
                     // The deferred title is pending only until seal, which is where this case is
                     // killed.
                     k->setStringDeferred("title", "new");
                     k->seal();
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, WritesWithTheKillPointsPassedCompleteNormally)
{
    KeyRef key = root();
    writeProgress(key, false);
    int hits = 0;
    // setFaultHook is given a plain function pointer, so the hook lambda cannot capture; it
    // reaches the local counter through this static pointer instead.
    static int* counter = nullptr;
    counter = &hits;
    RegistryStore::setFaultHook([](const char*) { ++*counter; });
    ASSERT_TRUE(key->setIntMap("medals", kNewMedals));
    EXPECT_EQ(hits, 4); // "map-write" and three "map-entry"
    std::map<std::string, int> medals;
    // With the hook only counting, the map write completes and reads back with all three new
    // entries.
    ASSERT_TRUE(key->getIntMap("medals", medals));
    EXPECT_EQ(medals, kNewMedals);
}

} // namespace
} // namespace dxdrivertest
