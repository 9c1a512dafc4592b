// A store refused for what its file holds is set aside whole under a kept
// name beside it (never over an earlier copy), with its log, so that the next
// open starts a new store; a store refused for anything else stays where it
// is.
#include "tests/dxdriver/RegistryTestFixture.h"
#include "tests/support/StoreDamage.h"

#include <gtest/gtest.h>

#include <string>

namespace dxdrivertest {
namespace {

using dxdriver::RegistryStore;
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
    bool keep()
    {
        storePath.clear();
        keptPath.clear();
        error.clear();
        return RegistryStore::keepUnusableStore(RegistryStore::ROOT_USER, storePath, keptPath, error);
    }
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

    ASSERT_TRUE(keep()) << error;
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

    ASSERT_TRUE(keep()) << error;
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

    ASSERT_TRUE(keep()) << error;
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
        EXPECT_FALSE(keep());
        EXPECT_EQ(error, userDatabase() + ": the store is open");
    }
    reopenStores();
    EXPECT_FALSE(keep()) << "it opens";
    EXPECT_EQ(error, userDatabase() + ": the store opens");
    reopenStores();

    execSql(userDatabase(), "PRAGMA user_version = 2");
    const std::string later = TempDir::read(userDatabase());
    EXPECT_FALSE(keep());
    EXPECT_EQ(error, userDatabase() + ": saved-data store version 2 is not supported; the file was left untouched");
    EXPECT_EQ(keptPath, "");
    EXPECT_EQ(TempDir::read(userDatabase()), later);
    EXPECT_TRUE(TempDir::filesStartingWith(dir_.path(), "user.sqlite.kept").empty());
}

} // namespace
} // namespace dxdrivertest
