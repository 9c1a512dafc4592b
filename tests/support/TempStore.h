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
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(dir_.file("user.sqlite").c_str(), &db) == SQLITE_OK;
        char* quoted = sqlite3_mprintf("%Q", valueName.c_str());
        const std::string sql = "CREATE TRIGGER IF NOT EXISTS \"fail " + std::to_string(++triggers_) +
                                "\" BEFORE INSERT ON \"values\" WHEN NEW.name = " + quoted +
                                " COLLATE NOCASE BEGIN SELECT RAISE(ABORT, 'injected failure'); END;";
        sqlite3_free(quoted);
        ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

private:
    TempDir dir_;
    int triggers_ = 0;
};

} // namespace testsupport
