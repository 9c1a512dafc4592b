// Damaged and foreign database files: a clear message and no key, or a key
// whose operations fail cleanly; never a crash. Also pins the stored layout.
#include "tests/dxdriver/RegistryTestFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

namespace dxdrivertest {
namespace {

using dxdriver::RegistryStore;

// Every operation of a key, for a store that may be damaged.
void exerciseKey(engine::PersistKey* key)
{
    // The same vector is handed to both name calls and its contents are never checked; every call
    // in this helper is made only to show that it returns without crashing on a damaged store.
    std::vector<std::string> names;
    key->getValueNames(names);
    key->getChildNames(names);
    key->getString("name", "");
    key->getInt("level", 0);
    // The 64-byte buffer and its size bound how much of the binary value "state" may be written
    // into it.
    char buffer[64];
    key->getBinary("state", buffer, sizeof buffer);
    std::map<std::string, int> map;
    key->getIntMap("medals", map);
    // Reads run before any write, so the damage is read as found; verify runs again after the
    // writes and the seal.
    key->verify();
    key->setInt("level", 3);
    key->setString("name", "Bo");
    key->setIntMap("medals", {{"a", 1}});
    // On a damaged store the child can come back null, hence the check before using it.
    KeyRef sub = RegistryTest::child(key, "profile");
    if (sub)
        sub->setInt("x", 1);
    key->seal();
    key->verify();
    key->deleteChild("profile", true);
    key->clear();
}

// Four sizes, from one byte to past 64 KiB, filled from a fixed seed so each run sees the same
// bytes; each must be refused with the exact message and left byte for byte as written.
TEST_F(RegistryTest, GarbageFileGivesNoKeyAndAClearMessage)
{
    std::mt19937 random(7);
    for (const std::size_t size : {std::size_t{1}, std::size_t{100}, std::size_t{4096}, std::size_t{70000}}) {
        // Each byte is the low 8 bits of one 32-bit draw.
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        dir_.write("user.sqlite", bytes);
        // Dropping every open store makes root() open the file just written instead of reusing a
        // connection.
        RegistryStore::closeAll();
        // Cleared so that the exact log comparison sees only this open's message.
        engine().clearLog();
        EXPECT_FALSE(root()) << size;
        EXPECT_EQ(engine().getLog(), "Failed to open registry key Software\\Vendor\\Game.  " + userDatabase() +
                                         ": file is not a database; the file was left untouched\n");
        EXPECT_EQ(testsupport::TempDir::read(userDatabase()), bytes);
    }
}

TEST_F(RegistryTest, DatabaseOfAnotherLayoutOrVersionIsRefused)
{
    // A valid database holding only a foreign table must be refused by layout, before any version
    // check.
    execSql(userDatabase(), "CREATE TABLE notes (text TEXT)");
    EXPECT_FALSE(root());
    EXPECT_TRUE(engine().logContains("the database is not a saved-data store"));

    RegistryStore::closeAll();
    dir_.write("user.sqlite", "");
    {
        // The key lives in its own scope so it is released before closeAll, as the fixture
        // requires.
        KeyRef key = root();
        ASSERT_TRUE(key); // an empty file is a new store
        key->setInt("a", 1);
    }
    RegistryStore::closeAll();
    // Only the version field is changed on an otherwise valid store, so the refusal can come only
    // from the version.
    execSql(userDatabase(), "PRAGMA user_version = 2");
    engine().clearLog();
    EXPECT_FALSE(root());
    EXPECT_EQ(engine().getLog(), "Failed to open registry key Software\\Vendor\\Game.  " + userDatabase() +
                                     ": saved-data store version 2 is not supported; the file was left untouched\n");
}

TEST_F(RegistryTest, DamagedStoreNeverCrashes)
{
    {
        KeyRef key = root();
        for (int i = 0; i < 200; ++i) {
            KeyRef sub = child(key, "object" + std::to_string(i));
            // Name lengths run 1..50 through i % 50 + 1; e.g. i = 120 gives 21 characters.
            sub->setString("name", std::string(static_cast<std::size_t>(i % 50 + 1), 'n'));
            sub->setIntMap("map", {{"a", i}, {"b", -i}});
            // Blob lengths vary as i * 37 % 3000; e.g. i = 100 gives 700 bytes, and i = 0 gives an
            // empty blob.
            sub->setBinary("blob", std::string(static_cast<std::size_t>(i * 37 % 3000), 'b').data(),
                           static_cast<uint32_t>(i * 37 % 3000));
            sub->seal();
        }
    }
    RegistryStore::closeAll();
    // The truncating checkpoint moves logged pages into the main file, so reading user.sqlite
    // alone captures the whole store.
    execSql(userDatabase(), "PRAGMA wal_checkpoint(TRUNCATE)");
    const std::string pristine = testsupport::TempDir::read(userDatabase());
    // The damage arithmetic below needs more than 100 bytes (size - 100 is a modulus) and a
    // non-empty copy for the cut.
    ASSERT_GT(pristine.size(), 8192u);

    std::mt19937 random(11);
    int opened = 0;
    for (int round = 0; round < 60; ++round) {
        std::string damaged = pristine;
        // Rounds 3, 7, ..., 59 cut the file short (15 of 60); the rest overwrite eight spots.
        if (round % 4 == 3) {
            // The cut length ranges over 0..size-1, so a round can leave an empty file, which
            // opens as a new store.
            damaged.resize(random() % damaged.size()); // cut short
        } else {
            // Random bytes over a few spots past the 100-byte header.
            for (int spot = 0; spot < 8; ++spot) {
                // Each spot starts in [100, size-1] and is 1..64 bytes long; the inner loop stops
                // at the end of the file, shortening spots near it.
                const std::size_t at = 100 + random() % (damaged.size() - 100);
                const std::size_t length = 1 + random() % 64;
                for (std::size_t i = at; i < at + length && i < damaged.size(); ++i)
                    damaged[i] = static_cast<char>(random());
            }
        }
        // The log and shared-memory files beside it are deleted next, so nothing from an earlier
        // round adds pages to the damaged file.
        dir_.write("user.sqlite", damaged);
        ::unlink((userDatabase() + "-wal").c_str());
        ::unlink((userDatabase() + "-shm").c_str());
        RegistryStore::closeAll();
        KeyRef key = root();
        // A refusal is allowed; only the fixed prefix is checked because the reason after it
        // depends on the damage.
        if (!key) {
            EXPECT_TRUE(engine().logContains("Failed to open registry key Software\\Vendor\\Game.  "));
            continue;
        }
        ++opened;
        exerciseKey(key);
        // Steps of 17 visit children 0, 17, ..., 187: twelve of the 200.
        for (int i = 0; i < 200; i += 17) {
            KeyRef sub = child(key, "object" + std::to_string(i));
            if (sub)
                exerciseKey(sub);
        }
    }
    // Recorded in the test report only; no count of opened rounds is required.
    RecordProperty("opened", opened);
}

TEST_F(RegistryTest, StoredRowsKeepTheLayoutAndByteForms)
{
    {
        // The user root is opened at Vendor\Game; the query below expects the chain Software,
        // Vendor, Game beneath the key whose id is 1.
        KeyRef key = root("Vendor\\Game");
        key->setString("text", "hi");
        key->setInt("int", 0x01020304u);
        key->setFloat("float", 0.5f);
        // The length of 2 keeps the trailing zero byte, giving hex FF00.
        key->setBinary("bin", "\xff\x00", 2);
    }
    RegistryStore::closeAll();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(userDatabase().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    // Three joins climb from a value's key to its grandparent; ordering by value name fixes the
    // row order as bin, float, int, text.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT k3.name, v.name, v.type, hex(v.data) FROM \"values\" v"
                                 " JOIN keys k3 ON v.key = k3.id JOIN keys k2 ON k3.parent = k2.id"
                                 " JOIN keys k1 ON k2.parent = k1.id"
                                 " WHERE k1.name = 'Software' AND k1.parent = 1 ORDER BY v.name",
                                 -1, &query, nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(query) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < 4; ++column) {
            // sqlite3_column_text returns null for a NULL column, which becomes an empty field.
            const unsigned char* text = sqlite3_column_text(query, column);
            row += (column ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    // The int 0x01020304 is expected as 04030201, its bytes lowest first; the type numbers are
    // pinned exactly as stored.
    EXPECT_EQ(rows, (std::vector<std::string>{"Game|bin|3|FF00", "Game|float|1|302E3500", "Game|int|4|04030201",
                                              "Game|text|1|686900"}));
}

} // namespace
} // namespace dxdrivertest
