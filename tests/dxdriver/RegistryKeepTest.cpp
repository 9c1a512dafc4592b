// A store refused for what its file holds is set aside whole under a kept
// name beside it (never over an earlier copy), with its log, so that the next
// open starts a new store; a store refused for anything else (a later
// version's, one another process holds locked) stays where it is, and one
// that opens now is kept open. Files that cannot be moved are put back, and
// what cannot be put back is named.
#include "dxdriver/StoreFilesAside.h"
#include "tests/dxdriver/RegistryTestFixture.h"
#include "tests/support/FailingRenames.h"
#include "tests/support/LaterStore.h"
#include "tests/support/StoreDamage.h"
#include "tests/support/StoreLockHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
// Test output names the outcome.
void PrintTo(StoreKeeping keeping, std::ostream* out)
{
    *out << (keeping == StoreKeeping::KEPT ? "KEPT" : keeping == StoreKeeping::OPENS ? "OPENS" : "NOT_KEPT");
}
} // namespace engine

namespace dxdrivertest {
namespace {

using dxdriver::RegistryStore;
using dxdriver::StoreFilesAside;
using engine::StoreKeeping;
using testsupport::TempDir;

class RegistryKeepTest : public RegistryTest {
protected:
    // A store with a few saves in it, closed as a run leaves it.
    void writeGoodStore()
    {
        {
            KeyRef key = root();
            ASSERT_TRUE(key);
            key->setInt("level", 3);
            key->setString("name", "Bo");
            key->setIntMap("medals", {{"gold", 2}});
            key->seal();
        }
        reopenStores();
        ASSERT_FALSE(TempDir::exists(userDatabase() + "-wal"));
    }
    StoreKeeping keep(const RegistryStore::RenameFile& rename = &StoreFilesAside::renameWithoutReplacing)
    {
        storePath.clear();
        keptPath.clear();
        error.clear();
        return RegistryStore::keepUnusableStoreWith(rename, RegistryStore::ROOT_USER, storePath, keptPath, error);
    }
    // The kept files beside the store.
    std::vector<std::string> keptFiles() const { return TempDir::filesStartingWith(dir_.path(), "user.sqlite.kept"); }
    // A new store at the old place: empty, and it keeps what is saved.
    void expectANewStore()
    {
        {
            KeyRef key = root();
            ASSERT_TRUE(key);
            EXPECT_EQ(key->getInt("level", 0), 0u);
            EXPECT_TRUE(key->setInt("level", 1));
        }
        reopenStores();
        EXPECT_EQ(root()->getInt("level", 0), 1u);
    }

    std::string storePath;
    std::string keptPath;
    std::string error;
};

class RegistryKeepDamageTest : public RegistryKeepTest,
                               public ::testing::WithParamInterface<testsupport::StoreDamage> {};

TEST_P(RegistryKeepDamageTest, AStoreRefusedForItsContentsIsKeptWholeAndANewOneStarts)
{
    writeGoodStore();
    const std::string damaged = GetParam().damage(TempDir::read(userDatabase()));
    dir_.write("user.sqlite", damaged);
    ASSERT_FALSE(root()) << "refused, as it always was";
    ASSERT_EQ(TempDir::read(userDatabase()), damaged);

    ASSERT_EQ(keep(), StoreKeeping::KEPT) << error;
    EXPECT_EQ(storePath, userDatabase());
    EXPECT_EQ(keptPath, userDatabase() + ".kept");
    EXPECT_EQ(TempDir::read(keptPath), damaged);
    EXPECT_FALSE(TempDir::exists(userDatabase()));
    // The refused open left an empty log and its index: they hold nothing
    // and are not kept.
    EXPECT_TRUE(TempDir::filesStartingWith(dir_.path(), "user.sqlite.kept-").empty());
    EXPECT_TRUE(TempDir::filesStartingWith(dir_.path(), "user.sqlite-").empty());
    expectANewStore();
    EXPECT_EQ(TempDir::read(keptPath), damaged) << "the new store leaves the kept file alone";
}

INSTANTIATE_TEST_SUITE_P(Damages, RegistryKeepDamageTest, ::testing::ValuesIn(testsupport::storeDamages()),
                         [](const auto& info) { return std::string(info.param.name); });

// Copies kept by earlier runs stay as they are; a name any of whose files is
// taken is passed over.
TEST_F(RegistryKeepTest, KeptCopiesAreNeverOverwritten)
{
    dir_.write("user.sqlite.kept", "the first damaged store");
    dir_.write("user.sqlite.kept-2", "the second");
    dir_.write("user.sqlite.kept-3-wal", "the third's log alone");
    dir_.write("user.sqlite", testsupport::foreignFileForStore(""));

    ASSERT_EQ(keep(), StoreKeeping::KEPT) << error;
    EXPECT_EQ(keptPath, userDatabase() + ".kept-4");
    EXPECT_EQ(TempDir::read(keptPath), testsupport::foreignFileForStore(""));
    EXPECT_EQ(TempDir::read(userDatabase() + ".kept"), "the first damaged store");
    EXPECT_EQ(TempDir::read(userDatabase() + ".kept-2"), "the second");
    EXPECT_EQ(TempDir::read(userDatabase() + ".kept-3-wal"), "the third's log alone");
    EXPECT_FALSE(TempDir::exists(userDatabase() + ".kept-3"));
}

// Another program's database, killed in the middle of its work: the file and
// its log go aside together, as a pair that opens again.
TEST_F(RegistryKeepTest, ALogGoesAsideWithItsFile)
{
    const std::string database = userDatabase();
    const int status = killAForeignProgramMidWork(database);
    ASSERT_TRUE(killedBySigkill(status)) << status;
    const std::string file = TempDir::read(database);
    const std::string log = TempDir::read(database + "-wal");
    ASSERT_FALSE(log.empty());

    ASSERT_EQ(keep(), StoreKeeping::KEPT) << error;
    EXPECT_EQ(keptPath, database + ".kept");
    EXPECT_EQ(TempDir::read(keptPath), file);
    EXPECT_EQ(TempDir::read(keptPath + "-wal"), log);
    EXPECT_FALSE(TempDir::exists(database + "-wal"));
    EXPECT_FALSE(TempDir::exists(database + "-shm"));
    expectANewStore();

    sqlite3* kept = nullptr;
    ASSERT_EQ(sqlite3_open(keptPath.c_str(), &kept), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(kept, "SELECT count(*) FROM notes", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 3) << "the kept pair holds every save";
    sqlite3_finalize(count);
    sqlite3_close(kept);
}

// Only a file that cannot be a store of ours goes aside: a store of a later
// version, or one already open, stays where it is.
TEST_F(RegistryKeepTest, AStoreRefusedForAnythingElseStaysWhereItIs)
{
    writeGoodStore();
    {
        KeyRef open = root();
        ASSERT_TRUE(open);
        EXPECT_EQ(keep(), StoreKeeping::NOT_KEPT);
        EXPECT_EQ(error, userDatabase() + ": the store is open");
    }
    reopenStores();
    EXPECT_EQ(keep(), StoreKeeping::OPENS) << error;
    EXPECT_EQ(keptPath, "");
    EXPECT_TRUE(keptFiles().empty());
    // The root keeps the store that opened.
    std::string openError;
    const auto kept = RegistryStore::forRoot(RegistryStore::ROOT_USER, openError);
    ASSERT_TRUE(kept) << openError;
    EXPECT_EQ(root()->getInt("level", 0), 3u);
}

class RegistryKeepLaterTest : public RegistryKeepTest,
                              public ::testing::WithParamInterface<testsupport::LaterStore> {};

// The quick check ran before the version was read: a later version's store
// whose schema this library cannot parse failed it, was taken for damage and
// set aside, and the later version found its saves gone.
TEST_P(RegistryKeepLaterTest, RegressionALaterVersionsStoreWasTakenForDamage)
{
    writeGoodStore();
    ASSERT_EQ(testsupport::makeLaterStore(userDatabase(), GetParam()), "");
    const std::string later = TempDir::read(userDatabase());
    const std::string refused =
        userDatabase() + ": saved-data store version 2 is not supported; the file was left untouched";
    std::string openError;
    RegistryStore::Refusal refusal = RegistryStore::Refusal::NONE;
    EXPECT_FALSE(RegistryStore::open(userDatabase(), openError, &refusal));
    EXPECT_EQ(openError, refused);
    EXPECT_EQ(refusal, RegistryStore::Refusal::OTHER);

    EXPECT_EQ(keep(), StoreKeeping::NOT_KEPT);
    EXPECT_EQ(error, refused);
    EXPECT_EQ(keptPath, "");
    EXPECT_EQ(TempDir::read(userDatabase()), later);
    EXPECT_TRUE(keptFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, RegistryKeepLaterTest, ::testing::ValuesIn(testsupport::laterStores()),
                         [](const auto& info) { return std::string(info.param.name); });

// Another process holds the store locked: it cannot be read now, which says
// nothing of what it holds, so it stays where it is and opens once the lock
// has passed.
TEST_F(RegistryKeepTest, AStoreAnotherProcessHoldsLockedStaysWhereItIs)
{
    writeGoodStore();
    const std::string file = TempDir::read(userDatabase());
    testsupport::StoreLockHolder holder(userDatabase());
    ASSERT_TRUE(holder.holding());
    EXPECT_EQ(keep(), StoreKeeping::NOT_KEPT);
    EXPECT_EQ(error, userDatabase() + ": database is locked; the file was left untouched");
    holder.release();
    EXPECT_EQ(TempDir::read(userDatabase()), file);
    EXPECT_TRUE(keptFiles().empty());
    EXPECT_EQ(root()->getInt("level", 0), 3u);
}

// Where each file of the store ends, given as the suffix it had and the one
// it has after the failed keeping (both after the database's path).
struct FilePlace {
    const char* was;
    const char* is;
};

struct MoveFailure {
    const char* name;
    // The renames that fail and their errors: 1 to 3 move the database, its
    // log and the log's index; the calls after a failure put back.
    std::map<int, int> failing;
    StoreKeeping result;
    // The error, with "@" standing for the database's path.
    const char* error;
    std::vector<FilePlace> places;
};

void PrintTo(const MoveFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class RegistryKeepMoveFailureTest : public RegistryKeepTest, public ::testing::WithParamInterface<MoveFailure> {};

// Another program's database, with its log, that cannot be moved whole: no
// file is lost, each is where the error says, and a kept name found taken
// meanwhile is passed over.
TEST_P(RegistryKeepMoveFailureTest, NoFileIsLostAndTheErrorSaysWhereEachIs)
{
    const MoveFailure& c = GetParam();
    const std::string database = userDatabase();
    ASSERT_TRUE(killedBySigkill(killAForeignProgramMidWork(database)));
    ASSERT_TRUE(TempDir::exists(database + "-shm"));
    const std::map<std::string, std::string> contents = {{"", TempDir::read(database)},
                                                         {"-wal", TempDir::read(database + "-wal")}};

    const testsupport::FailingRenames renames(c.failing);
    EXPECT_EQ(keep(renames.rename()), c.result) << error;
    std::string expected = c.error;
    for (std::size_t at = expected.find('@'); at != std::string::npos; at = expected.find('@', at + database.size()))
        expected.replace(at, 1, database);
    EXPECT_EQ(error, expected);

    std::vector<std::string> files;
    for (const FilePlace& place : c.places) {
        const std::string now = database + place.is;
        files.push_back("user.sqlite" + std::string(place.is));
        const auto content = contents.find(place.was);
        if (content != contents.end())
            EXPECT_EQ(TempDir::read(now), content->second) << now;
        else
            EXPECT_TRUE(TempDir::exists(now)) << now;
    }
    std::vector<std::string> found = TempDir::filesStartingWith(dir_.path(), "user.sqlite");
    std::sort(files.begin(), files.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, files);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, RegistryKeepMoveFailureTest,
    ::testing::Values(
        MoveFailure{"MovingTheFileFails",
                    {{1, EIO}},
                    StoreKeeping::NOT_KEPT,
                    "cannot move @ to @.kept (Input/output error)",
                    {{"", ""}, {"-wal", "-wal"}, {"-shm", "-shm"}}},
        MoveFailure{"MovingTheLogFailsAndTheFileIsPutBack",
                    {{2, EIO}},
                    StoreKeeping::NOT_KEPT,
                    "cannot move @-wal to @.kept-wal (Input/output error)",
                    {{"", ""}, {"-wal", "-wal"}, {"-shm", "-shm"}}},
        MoveFailure{"MovingTheIndexFailsAndBothArePutBack",
                    {{3, ENOSPC}},
                    StoreKeeping::NOT_KEPT,
                    "cannot move @-shm to @.kept-shm (No space left on device)",
                    {{"", ""}, {"-wal", "-wal"}, {"-shm", "-shm"}}},
        MoveFailure{"AFilePutBackInVainIsNamedWhereItIs",
                    {{2, EIO}, {3, EIO}},
                    StoreKeeping::NOT_KEPT,
                    "cannot move @-wal to @.kept-wal (Input/output error); @ could not be put back "
                    "(Input/output error) and is now @.kept",
                    {{"", ".kept"}, {"-wal", "-wal"}, {"-shm", "-shm"}}},
        MoveFailure{"ATakenNameIsPassedOver",
                    {{2, EEXIST}},
                    StoreKeeping::KEPT,
                    "",
                    {{"", ".kept-2"}, {"-wal", ".kept-2-wal"}, {"-shm", ".kept-2-shm"}}},
        MoveFailure{"ATakenNameWhosePutBackFailsStopsTheKeeping",
                    {{2, EEXIST}, {3, EIO}},
                    StoreKeeping::NOT_KEPT,
                    "cannot move @-wal to @.kept-wal (File exists); @ could not be put back "
                    "(Input/output error) and is now @.kept",
                    {{"", ".kept"}, {"-wal", "-wal"}, {"-shm", "-shm"}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dxdrivertest
