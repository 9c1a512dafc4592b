// The store's write-ahead log across a writer killed in play: what it saved is
// replayed at the next open; a log cut short or garbled afterwards is reported
// and kept as a copy; an empty or missing store file beside a log, and every
// other refused store, are left as they were found.
#include "tests/dxdriver/RegistryTestFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <string>
#include <unistd.h>

namespace dxdrivertest {
namespace {

using dxdriver::RegistryStore;
using testsupport::TempDir;

constexpr std::size_t kLogHeaderSize = 32;
constexpr std::size_t kFrameSize = 24 + 4096; // frame header and one page

class RegistryLogTest : public RegistryTest {
protected:
    std::string logFile() const { return userDatabase() + "-wal"; }
    std::string copyFile() const { return logFile() + ".kept"; }

    // A clean run saves "base"; then a writer saves a, b and c, one commit
    // each, and is killed before it closes: the three saves are only in the log.
    void killWriterAfterThreeSaves()
    {
        root()->setInt("base", 1);
        reopenStores();
        const int status = runInChild([] {
            KeyRef key = root();
            key->setInt("a", 1);
            key->setInt("b", 2);
            key->setInt("c", 3);
            std::raise(SIGKILL);
            return 0;
        });
        ASSERT_TRUE(killedBySigkill(status)) << status;
        ASSERT_GT(TempDir::read(logFile()).size(), kLogHeaderSize + kFrameSize);
        ASSERT_FALSE(TempDir::exists(copyFile()));
    }

    // The saves of the killed writer the store holds now, as "base a b c".
    std::string savesFound()
    {
        KeyRef key = root();
        if (!key)
            return "(no store)";
        std::string found;
        for (const char* name : {"base", "a", "b", "c"})
            if (key->getInt(name, 0) != 0)
                found += std::string(found.empty() ? "" : " ") + name;
        return found;
    }
};

TEST_F(RegistryLogTest, AKilledWritersSavesAreReplayedWithoutAWord)
{
    killWriterAfterThreeSaves();
    engine().clearLog();
    EXPECT_EQ(savesFound(), "base a b c");
    EXPECT_EQ(engine().getLog(), "");
    EXPECT_TRUE(TempDir::filesStartingWith(dir_.path(), "user.sqlite-wal.kept").empty());
}

struct LogDamage {
    const char* name;
    std::function<void(std::string& log)> damage;
    const char* savesLeft;
    const char* report;
};

class RegistryLogDamageTest : public RegistryLogTest, public ::testing::WithParamInterface<LogDamage> {};

// The store used to open on what it could replay, say nothing, and overwrite
// the damaged log at its next write.
TEST_P(RegistryLogDamageTest, ADamagedLogIsNotDroppedSilently)
{
    killWriterAfterThreeSaves();
    std::string damaged = TempDir::read(logFile());
    GetParam().damage(damaged);
    dir_.write("user.sqlite-wal", damaged);
    engine().clearLog();

    EXPECT_EQ(savesFound(), GetParam().savesLeft);
    // One line, naming the log and its copy.
    const std::string line = engine().getLog();
    EXPECT_EQ(line.rfind("WARNING: the saved-data log " + logFile() + GetParam().report, 0), 0u) << line;
    const std::string end = "are not in the store. A copy of the log is kept as " + copyFile() + "\n";
    EXPECT_TRUE(line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0) << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_EQ(TempDir::read(copyFile()), damaged) << "the copy holds the log as the last run left it";

    // The store goes on; the copy stays.
    ASSERT_TRUE(root()->setInt("after", 1));
    reopenStores();
    EXPECT_EQ(root()->getInt("after", 0), 1u);
    EXPECT_EQ(TempDir::read(copyFile()), damaged);
}

void flipByte(std::string& bytes, std::size_t at)
{
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, RegistryLogDamageTest,
    ::testing::Values(
        LogDamage{"CutShort", [](std::string& log) { log.resize(log.size() - 100); }, "base a b",
                  " was not replayed whole"},
        LogDamage{"LastFrameGarbled", [](std::string& log) { flipByte(log, log.size() - kFrameSize + 24 + 2000); },
                  "base a b", " was not replayed whole"},
        LogDamage{"HeaderGarbled", [](std::string& log) { flipByte(log, 17); }, "base",
                  " has a damaged header and none of it was replayed"}),
    [](const auto& info) { return std::string(info.param.name); });

// The report names the frames: the count before the damage and the count the
// last run wrote.
TEST_F(RegistryLogTest, TheReportCountsTheFramesReplayedAndWritten)
{
    killWriterAfterThreeSaves();
    std::string log = TempDir::read(logFile());
    const std::size_t frames = (log.size() - kLogHeaderSize) / kFrameSize;
    log.resize(log.size() - 1);
    dir_.write("user.sqlite-wal", log);
    engine().clearLog();
    ASSERT_TRUE(root());
    EXPECT_TRUE(engine().logContains(" was not replayed whole (" + std::to_string(frames - 1) + " of " +
                                     std::to_string(frames) + " frames)"))
        << engine().getLog();
}

// A copy kept by an earlier run stays; the new one takes the next free name.
TEST_F(RegistryLogTest, AnEarlierCopyIsKeptAndTheNewOneNumbered)
{
    killWriterAfterThreeSaves();
    dir_.write("user.sqlite-wal.kept", "an earlier copy");
    std::string log = TempDir::read(logFile());
    log.resize(log.size() - 1);
    dir_.write("user.sqlite-wal", log);
    engine().clearLog();
    ASSERT_TRUE(root());
    EXPECT_EQ(TempDir::read(copyFile()), "an earlier copy");
    EXPECT_EQ(TempDir::read(copyFile() + "-2"), log);
    EXPECT_TRUE(engine().logContains("A copy of the log is kept as " + copyFile() + "-2\n")) << engine().getLog();
}

struct MissingStore {
    const char* name;
    bool removeFile;
    const char* state;
};

class RegistryEmptyStoreTest : public RegistryLogTest, public ::testing::WithParamInterface<MissingStore> {};

// The database library used to take the empty file for a new store and delete
// the log with every save in it.
TEST_P(RegistryEmptyStoreTest, AnEmptyStoreBesideALogIsRefusedNotReplaced)
{
    killWriterAfterThreeSaves();
    if (GetParam().removeFile) {
        ASSERT_EQ(::unlink(userDatabase().c_str()), 0);
    } else {
        dir_.write("user.sqlite", "");
    }
    const std::string log = TempDir::read(logFile());
    engine().clearLog();

    EXPECT_FALSE(root());
    EXPECT_EQ(engine().getLog(), "Failed to open registry key Software\\Vendor\\Game.  " + userDatabase() +
                                     ": the file is " + GetParam().state + " but its log " + logFile() + " holds " +
                                     std::to_string(log.size()) +
                                     " bytes of saved data; the file and its log were left untouched\n");
    EXPECT_EQ(TempDir::read(logFile()), log);
    EXPECT_EQ(TempDir::exists(userDatabase()), !GetParam().removeFile);
    if (!GetParam().removeFile) {
        EXPECT_EQ(TempDir::read(userDatabase()), "");
    }
    EXPECT_FALSE(TempDir::exists(copyFile()));
}

INSTANTIATE_TEST_SUITE_P(Stores, RegistryEmptyStoreTest,
                         ::testing::Values(MissingStore{"Empty", false, "empty"},
                                           MissingStore{"Missing", true, "missing"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryLogTest, AnEmptyStoreFileAloneStartsANewStoreWithALogLine)
{
    dir_.write("user.sqlite", "");
    {
        KeyRef key = root();
        ASSERT_TRUE(key);
        EXPECT_TRUE(key->setInt("a", 1));
    }
    EXPECT_EQ(engine().getLog(),
              "The saved-data store " + userDatabase() + " was an empty file; a new store was started\n");
    reopenStores();
    engine().clearLog();
    EXPECT_EQ(root()->getInt("a", 0), 1u);
    EXPECT_EQ(engine().getLog(), "");
}

// A refused store used to be closed the usual way, which wrote its log into
// the file and deleted the log.
TEST_F(RegistryLogTest, ARefusedStoreAndItsLogAreLeftUntouched)
{
    const std::string database = userDatabase();
    // Another program's database, killed in the middle of its work.
    const int status = killAForeignProgramMidWork(database);
    ASSERT_TRUE(killedBySigkill(status)) << status;
    const std::string file = TempDir::read(database);
    const std::string log = TempDir::read(logFile());
    ASSERT_GT(log.size(), kLogHeaderSize);

    EXPECT_FALSE(root());
    EXPECT_TRUE(engine().logContains(database + ": the database is not a saved-data store; the file and its log "
                                                "were left untouched\n"))
        << engine().getLog();
    EXPECT_EQ(TempDir::read(database), file);
    EXPECT_EQ(TempDir::read(logFile()), log);
    EXPECT_FALSE(TempDir::exists(copyFile()));
}

} // namespace
} // namespace dxdrivertest
