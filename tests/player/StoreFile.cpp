#include "tests/player/StoreFile.h"

#include <sqlite3.h>

namespace player {

namespace {

// A prepared statement, finalised on scope exit.
class Query {
public:
    Query(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void bind(int index, int64_t value)
    {
        ok_ = ok_ && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
    }
    void bind(int index, const std::string& text)
    {
        ok_ = ok_ && sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
                         SQLITE_OK;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    sqlite3_stmt* get() { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

} // namespace

StoreFile::StoreFile(const std::string& path) : path_(path)
{
    // Read-only: the file is never created, written or checkpointed from
    // here, and a file that is not there is an error, not a new store.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error_ = path + ": " + (db ? sqlite3_errmsg(db) : "cannot be opened");
        sqlite3_close(db);
        return;
    }
    db_ = db;
    sqlite3_busy_timeout(db_, 5000);
    // One read transaction: every read sees the same committed state.
    if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        failed("cannot begin reading");
        return;
    }
    Query layout(db_, "PRAGMA user_version");
    if (layout.step() != SQLITE_ROW) {
        failed("cannot be read");
        return;
    }
    const int64_t version = sqlite3_column_int64(layout.get(), 0);
    if (version == 0) {
        // A store whose making was never committed (a game killed as it
        // made it) holds nothing yet; anything else of no layout is no store.
        Query tables(db_, "SELECT count(*) FROM sqlite_schema");
        if (tables.step() == SQLITE_ROW && sqlite3_column_int64(tables.get(), 0) == 0) {
            empty_ = true;
            return;
        }
    }
    if (version != 1) {
        error_ = path_ + ": not a saved-data store of layout 1";
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

StoreFile::~StoreFile()
{
    if (db_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

// Closing may come while a query of the caller is still prepared: the
// connection then goes once that query is finalised.
void StoreFile::failed(const char* what)
{
    error_ = path_ + ": " + what + " (" + sqlite3_errmsg(db_) + ")";
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::optional<int64_t> StoreFile::child(int64_t parent, const std::string& name)
{
    if (!db_ || empty_)
        return std::nullopt;
    Query query(db_, "SELECT id FROM keys WHERE parent = ?1 AND name = ?2 AND id <> ?1");
    query.bind(1, parent);
    query.bind(2, name);
    if (query.step() != SQLITE_ROW)
        return std::nullopt;
    return sqlite3_column_int64(query.get(), 0);
}

bool StoreFile::value(int64_t key, const std::string& name, int& type, std::string& bytes)
{
    if (!db_ || empty_)
        return false;
    Query query(db_, "SELECT type, data FROM \"values\" WHERE key = ?1 AND name = ?2");
    query.bind(1, key);
    query.bind(2, name);
    if (query.step() != SQLITE_ROW)
        return false;
    type = sqlite3_column_int(query.get(), 0);
    const void* data = sqlite3_column_blob(query.get(), 1);
    const int size = sqlite3_column_bytes(query.get(), 1);
    bytes.assign(data ? static_cast<const char*>(data) : "", data && size > 0 ? static_cast<std::size_t>(size) : 0);
    return true;
}

std::optional<std::string> StoreFile::text(int64_t key, const std::string& name)
{
    int type = 0;
    std::string bytes;
    return value(key, name, type, bytes) ? textOf(type, bytes) : std::nullopt;
}

std::optional<uint32_t> StoreFile::number(int64_t key, const std::string& name)
{
    int type = 0;
    std::string bytes;
    return value(key, name, type, bytes) ? numberOf(type, bytes) : std::nullopt;
}

} // namespace player
