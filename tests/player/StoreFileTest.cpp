// The store file read on a read-only connection of its own: it sees what the
// game's connection committed (still in the write-ahead log), never what an
// open transaction wrote, never changes the file, and tells a file that is
// no store from a store not made yet.
#include "tests/player/StoreFile.h"

#include "engine/PersistTransaction.h"
#include "engine/RefPtr.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using player::StoreFile;
using testsupport::TempStore;

// Path from the root of the key the test's openUserKey call writes, with the "Software" level the
// store file puts above user keys.
constexpr const char* kPath = "Software\\Glimmerock\\Game\\progress";

// Whole file as raw bytes, or an empty string when the file cannot be opened; comparing these
// snapshots shows whether reading changed the file or its log.
std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(StoreFile, ItReadsWhatTheGameCommittedAndNothingOfAnOpenTransaction)
{
    TempStore store;
    RefPtr<engine::PersistKey> key(TempStore::openUserKey("Glimmerock\\Game\\progress"));
    ASSERT_TRUE(key);
    key->setInt("score", 100);
    key->setString("level", "l1a");
    // The commits must still sit in the "-wal" file, so the checks below prove that StoreFile
    // reads the log and not only the main file.
    ASSERT_TRUE(std::filesystem::exists(store.path() + "-wal")) << "the commits are still in the log";
    {
        StoreFile file(store.path());
        ASSERT_TRUE(file.isOpen()) << file.error();
        const auto id = file.key(kPath);
        ASSERT_TRUE(id);
        // The value was written as "score" and is found as "SCORE".
        EXPECT_EQ(file.number(*id, "SCORE"), 100u) << "names compare without regard to case";
        EXPECT_EQ(file.text(*id, "level"), "l1a");
        EXPECT_FALSE(file.number(*id, "level")) << "a text is no number";
        EXPECT_FALSE(file.text(*id, "missing"));
        EXPECT_FALSE(file.key("Software\\Glimmerock\\Other"));
    }
    // Snapshots are taken after the first reader has closed, so the comparisons at the end catch
    // only writes made while the second reader was open.
    const std::string log = bytesOf(store.path() + "-wal");
    const std::string before = bytesOf(store.path());
    {
        // The transaction stays open for this block, so the write of 900 below is uncommitted when
        // the second StoreFile reads.
        engine::PersistTransaction saving(key.get());
        key->setInt("score", 900);
        EXPECT_EQ(key->getInt("score", 0), 900u) << "the game's own connection sees its write";
        StoreFile file(store.path());
        ASSERT_TRUE(file.isOpen()) << file.error();
        // The key was found by the first reader, so it is dereferenced here without a check.
        EXPECT_EQ(file.number(*file.key(kPath), "score"), 100u) << "the file holds it only once committed";
    }
    EXPECT_EQ(bytesOf(store.path()), before) << "reading wrote nothing into the file";
    EXPECT_EQ(bytesOf(store.path() + "-wal"), log) << "nor into its log";
    // After the block the game's connection reads 100 again, so the open transaction's write never
    // became the stored value.
    EXPECT_EQ(key->getInt("score", 0), 100u);
}

TEST(StoreFile, AStoreNotMadeYetHoldsNothingAndAnotherDatabaseIsNoStore)
{
    testsupport::TempDir dir;
    {
        // A path with no file fails to open, and the error names the file rather than an empty
        // store being made.
        StoreFile missing(dir.file("none.sqlite"));
        EXPECT_FALSE(missing.isOpen());
        EXPECT_NE(missing.error().find("none.sqlite"), std::string::npos) << missing.error();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("empty.sqlite").c_str(), &db), SQLITE_OK);
    // A WAL database with no tables opens as a store with no keys, the state of a store not made
    // yet.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    {
        StoreFile empty(dir.file("empty.sqlite"));
        ASSERT_TRUE(empty.isOpen()) << empty.error();
        EXPECT_FALSE(empty.key("Software"));
    }
    ASSERT_EQ(sqlite3_open(dir.file("notes.sqlite").c_str(), &db), SQLITE_OK);
    // A database whose only table is unrelated is refused with its own error, unlike the empty one
    // above.
    sqlite3_exec(db, "CREATE TABLE notes (text TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    StoreFile notes(dir.file("notes.sqlite"));
    EXPECT_FALSE(notes.isOpen());
    EXPECT_NE(notes.error().find("not a saved-data store"), std::string::npos) << notes.error();
}

} // namespace
