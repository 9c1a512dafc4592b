// Stores as a later version of the game leaves them, for the tests that such
// a store is refused as another version and left where it is, as it is: one
// that says only its version, and one that also keeps a view in SQL this
// library cannot parse (a clause of a later SQLite), so that every statement
// that reads its schema fails as on a damaged file. Header-only: the test
// links SQLite through dxdriver.
#pragma once

#include <sqlite3.h>

#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

struct LaterStore {
    const char* name;
    // What the later version runs on a store of ours.
    const char* sql;
};

// Test output names the store.
inline void PrintTo(const LaterStore& store, std::ostream* out)
{
    *out << store.name;
}

inline const std::vector<LaterStore>& laterStores()
{
    static const std::vector<LaterStore> stores = {
        {"NewerVersion", "PRAGMA user_version = 2;"},
        {"SchemaThisLibraryCannotParse",
         "PRAGMA user_version = 2; PRAGMA writable_schema = ON;"
         "INSERT INTO sqlite_schema (type, name, tbl_name, rootpage, sql) VALUES ('view', 'ranked', 'ranked', 0,"
         " 'CREATE VIEW ranked AS SELECT name FROM keys QUALIFY rank() OVER (ORDER BY name) = 1');"},
    };
    return stores;
}

// Turns the closed store at path into the later version's; the error text
// when that fails, "" otherwise.
inline std::string makeLaterStore(const std::string& path, const LaterStore& later)
{
    sqlite3* db = nullptr;
    std::string error;
    char* message = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        error = sqlite3_errmsg(db);
    else if (sqlite3_exec(db, later.sql, nullptr, nullptr, &message) != SQLITE_OK)
        error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}

} // namespace testsupport
