// The user's store in a temporary database for one scope: keys opened under
// root 1 land there, and on leaving every database is closed and the default
// path put back (release every key before). Header-only: the test links
// dxdriver.
#pragma once

#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "tests/support/TempDir.h"

#include <sqlite3.h>

#include <string>

namespace testsupport {

class TempStore {
public:
    TempStore()
    {
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, dir_.file("user.sqlite"));
    }
    ~TempStore()
    {
        dxdriver::RegistryStore::closeAll();
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, "");
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    // The user's database file.
    std::string path() const { return dir_.file("user.sqlite"); }

    // A user key "Software\" + path (count 0: the caller takes the first reference).
    static engine::PersistKey* openUserKey(const std::string& path)
    {
        return dxdriver::openRegistryRootKey(dxdriver::RegistryStore::ROOT_USER, path);
    }
    // Closes the databases as a new run would find them.
    static void reopen() { dxdriver::RegistryStore::closeAll(); }

    // From now on every write of a value of that name fails in the store (a
    // trigger in the database aborts it), as a full disk or a broken file
    // would fail it. False when the database cannot take the trigger.
    bool failWritesOfValue(const std::string& valueName)
    {
        return exec("CREATE TRIGGER IF NOT EXISTS \"fail " + std::to_string(++triggers_) +
                    "\" BEFORE INSERT ON \"values\" WHEN NEW.name = " + quote(valueName) +
                    " COLLATE NOCASE BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
    }

    // From now on the store counts the writes of a value of that name (a
    // trigger in the database), which writesOfValue answers. False when the
    // database cannot take the trigger.
    bool countWritesOfValue(const std::string& valueName)
    {
        const std::string name = quote(valueName);
        return exec("CREATE TABLE IF NOT EXISTS write_counts (name TEXT PRIMARY KEY COLLATE NOCASE, n INTEGER);"
                    "INSERT OR IGNORE INTO write_counts VALUES (" + name + ", 0);"
                    "CREATE TRIGGER IF NOT EXISTS \"count " + std::to_string(++triggers_) +
                    "\" BEFORE INSERT ON \"values\" WHEN NEW.name = " + name +
                    " COLLATE NOCASE BEGIN UPDATE write_counts SET n = n + 1 WHERE name = " + name + "; END;");
    }
    // How many times the value was written since countWritesOfValue; -1
    // when it is not counted.
    int writesOfValue(const std::string& valueName)
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        int count = -1;
        if (sqlite3_open(dir_.file("user.sqlite").c_str(), &db) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT n FROM write_counts WHERE name = ?1", -1, &statement, nullptr) ==
                SQLITE_OK) {
            sqlite3_bind_text(statement, 1, valueName.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                count = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }

private:
    // The text as an SQL string literal.
    static std::string quote(const std::string& text)
    {
        char* quoted = sqlite3_mprintf("%Q", text.c_str());
        std::string literal = quoted;
        sqlite3_free(quoted);
        return literal;
    }
    bool exec(const std::string& sql)
    {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(dir_.file("user.sqlite").c_str(), &db) == SQLITE_OK;
        ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

    TempDir dir_;
    int triggers_ = 0;
};

} // namespace testsupport
