/*
 * Keeps one SQLite database per root, machine or user, and gives a key tree of named keys and
 * typed values on top of it. forRoot finds the file's path and calls open, where StoreFileGuard
 * prepares the file and setUp checks it with reads alone before accepting it; the store is then
 * cached per root until a setter or closeAll drops it. Every key and value call holds the store's
 * recursive mutex, and writes go through inTransaction, so a lone write is its own transaction
 * while writes inside an open Transaction join it. Transactions nest by depth: the outermost is
 * BEGIN IMMEDIATE and COMMIT, with the commit observer told around it, and inner ones are numbered
 * savepoints.
 */
#include "dxdriver/RegistryStore.h"

#include "dxdriver/StoreFileGuard.h"
#include "engine/Engine.h"
#include "platform/UserDirs.h"

#include <sqlite3.h>

#include <atomic>
#include <map>
#include <utility>

namespace dxdriver {

namespace {

// A prepared statement, finalised on scope exit. Binding errors are kept and
// reported by step().
class Statement {
public:
    // A failed prepare leaves its code in rc_, so every later bind is skipped and step returns
    // that code without running anything.
    Statement(sqlite3* db, const char* sql)
    {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, int64_t value)
    {
        if (rc_ == SQLITE_OK)
            rc_ = sqlite3_bind_int64(stmt_, index, value);
    }
    void bindText(int index, const std::string& text)
    {
        if (rc_ == SQLITE_OK)
            rc_ = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void bindBlob(int index, const void* data, std::size_t size)
    {
        if (rc_ != SQLITE_OK)
            return;
        // A null pointer would bind NULL; an empty block is a zero-length blob.
        rc_ = size == 0 ? sqlite3_bind_zeroblob(stmt_, index, 0)
                        : sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_TRANSIENT);
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step()
    {
        if (rc_ != SQLITE_OK)
            return rc_;
        const int rc = sqlite3_step(stmt_);
        // Only real errors are kept in rc_; ROW and DONE leave it OK, so the statement can be
        // stepped again for the next row.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            rc_ = rc;
        return rc;
    }

    int64_t columnInt(int column) { return sqlite3_column_int64(stmt_, column); }
    std::string columnText(int column)
    {
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        const int size = sqlite3_column_bytes(stmt_, column);
        // The length comes from column_bytes, so NUL bytes inside the text are kept; a NULL column
        // reads as an empty string.
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                    : std::string();
    }
    const void* columnBlob(int column) { return sqlite3_column_blob(stmt_, column); }
    std::size_t columnBytes(int column) { return static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Process-wide state under one lock: the product and data folder used to build default paths,
// explicit paths per root, and the open store of each root. Dropping an entry from open only
// releases the table's share of that store.
struct Registry {
    std::mutex lock;
    std::string product;
    std::string dataFolder;
    std::map<int, std::string> paths;
    std::map<int, std::shared_ptr<RegistryStore>> open;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// Atomics, so the hook and the observer can be set and read without taking the table lock.
std::atomic<RegistryStore::FaultHook> g_faultHook{nullptr};
std::atomic<RegistryStore::CommitObserver*> g_commitObserver{nullptr};

// One opening of a store at a time: two connections setting up one new file
// at once would race for the lock that switching its journal mode needs, and
// files must not be set aside under an opening.
std::mutex& openingLock()
{
    static std::mutex lock;
    return lock;
}

const char* fileNameOfRoot(int root)
{
    // Any root other than the machine's gets the user file; databasePath refuses other roots
    // before this is reached.
    return root == RegistryStore::ROOT_MACHINE ? "store-machine.sqlite" : "store-user.sqlite";
}

// The first line of an integrity report that names a problem.
std::string firstProblem(const std::string& report)
{
    std::size_t start = 0;
    // Empty lines and lines starting with "***" are skipped. Example: "*** in database main
    // ***\nrow 3 missing" gives "row 3 missing", cut to 200 characters.
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos)
            end = report.size();
        const std::string line = report.substr(start, end - start);
        if (!line.empty() && line.compare(0, 3, "***") != 0)
            return line.substr(0, 200);
        start = end + 1;
    }
    return "unknown damage";
}

std::string laterVersionText(int64_t version)
{
    return "saved-data store version " + std::to_string(version) + " is not supported";
}

// Read from the file's header; a brand-new file reads 0.
constexpr const char* kReadVersion = "PRAGMA user_version";

// Key names are unique per parent without regard to ASCII case (NOCASE), and deleting a key
// removes its values by cascade once foreign keys are on. The tree's root row is inserted by
// setUp, not here.
constexpr const char* kSchema =
    "CREATE TABLE keys ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER REFERENCES keys(id),"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " UNIQUE (parent, name));"
    "CREATE TABLE \"values\" ("
    " key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " PRIMARY KEY (key, name)) WITHOUT ROWID;";

} // namespace

// --- the process-wide table -------------------------------------------------

void RegistryStore::setProduct(const std::string& product)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.product = product;
    // Dropping the cached stores makes the next forRoot build its path from the new product; a
    // store still held by keys stays open until they let it go.
    r.open.clear();
}

void RegistryStore::setDataFolder(const std::string& folder)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.dataFolder = folder;
    r.open.clear();
}

void RegistryStore::setDatabasePath(int root, const std::string& path)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // An empty path removes the override, so the default folder is used again.
    if (path.empty())
        r.paths.erase(root);
    else
        r.paths[root] = path;
    // Only this root's cached store is dropped; the next forRoot opens the new path.
    r.open.erase(root);
}

std::string RegistryStore::databasePath(int root, std::string& error)
{
    if (root != ROOT_MACHINE && root != ROOT_USER) {
        error = "unknown root " + std::to_string(root);
        return std::string();
    }
    std::string folder;
    std::string product;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        const auto found = r.paths.find(root);
        // An explicit path wins over folder and product and is returned as given, with no folder
        // created.
        if (found != r.paths.end())
            return found->second;
        folder = r.dataFolder;
        product = r.product;
    }
    if (folder.empty()) {
        // With no folder set, the product comes from setProduct or else from the engine, and the
        // platform's data folder for that product is used.
        if (product.empty() && engine::getEngine())
            product = engine::getEngine()->getProductName();
        if (product.empty()) {
            error = "no product name for the saved-data folder";
            return std::string();
        }
        plat::UserDirs dirs(product);
        folder = dirs.dataDir();
        if (folder.empty()) {
            error = dirs.errorText();
            return std::string();
        }
    } else if (!plat::UserDirs::makeFolders(folder, error)) {
        return std::string();
    }
    // Ensures one slash before the file name: "/data" becomes "/data/store-user.sqlite"; folder
    // cannot be empty here.
    if (folder.back() != '/')
        folder += '/';
    return folder + fileNameOfRoot(root);
}

std::shared_ptr<RegistryStore> RegistryStore::forRoot(int root, std::string& error)
{
    // Held across the whole lookup and open, so two callers cannot open one root twice: the second
    // waits and then finds the cached store.
    std::lock_guard<std::mutex> openGuard(openingLock());
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        const auto found = r.open.find(root);
        if (found != r.open.end())
            return found->second;
    }
    const std::string file = databasePath(root, error);
    if (file.empty())
        return nullptr;
    std::shared_ptr<RegistryStore> store = open(file, error);
    if (!store)
        return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto inserted = r.open.emplace(root, store);
    return inserted.first->second;
}

engine::StoreKeeping RegistryStore::keepUnusableStore(int root, std::string& storePath, std::string& keptPath,
                                                      std::string& error)
{
    return keepUnusableStoreWith(&StoreFilesAside::renameWithoutReplacing, root, storePath, keptPath, error);
}

engine::StoreKeeping RegistryStore::keepUnusableStoreWith(const RenameFile& rename, int root, std::string& storePath,
                                                          std::string& keptPath, std::string& error)
{
    using engine::StoreKeeping;
    // No store can open while this decides whether to set files aside.
    std::lock_guard<std::mutex> openGuard(openingLock());
    keptPath.clear();
    storePath = databasePath(root, error);
    if (storePath.empty())
        return StoreKeeping::NOT_KEPT;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        // A store that is open is never set aside.
        if (r.open.count(root) != 0) {
            error = storePath + ": the store is open";
            return StoreKeeping::NOT_KEPT;
        }
    }
    Refusal refusal = Refusal::NONE;
    // A real open decides it: a store that opens now is kept for the root and reported as OPENS.
    std::shared_ptr<RegistryStore> store = open(storePath, error, &refusal);
    if (store) {
        // It opens now: nothing to set aside, and the root keeps it.
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        r.open.emplace(root, store);
        error.clear();
        return StoreKeeping::OPENS;
    }
    // Only a refusal for contents (damage or a foreign database) leads to setting the files aside;
    // a later version, a lock or any other refusal leaves them in place.
    if (refusal != Refusal::CONTENTS)
        return StoreKeeping::NOT_KEPT;
    if (!StoreFilesAside::setAside(storePath, rename, keptPath, error))
        return StoreKeeping::NOT_KEPT;
    error.clear();
    return StoreKeeping::KEPT;
}

void RegistryStore::closeAll()
{
    std::map<int, std::shared_ptr<RegistryStore>> stores;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        // Swapping the map out under the lock lets the local map die after the lock is released,
        // so the stores' destructors close their connections without the table lock held.
        stores.swap(r.open);
    }
}

void RegistryStore::setFaultHook(FaultHook hook)
{
    g_faultHook.store(hook);
}

void RegistryStore::faultPoint(const char* point)
{
    // With no hook set, a fault point does nothing.
    if (FaultHook hook = g_faultHook.load())
        hook(point);
}

void RegistryStore::setCommitObserver(CommitObserver* observer)
{
    g_commitObserver.store(observer);
}

// --- one database -------------------------------------------------------------

std::shared_ptr<RegistryStore> RegistryStore::open(const std::string& path, std::string& error, Refusal* refusal)
{
    StoreFileGuard guard(path);
    std::string reason;
    Refusal why = Refusal::NONE;
    std::shared_ptr<RegistryStore> store;
    // The guard's refusal is sorted into contents or other before any connection is opened.
    if (!guard.prepare(reason)) {
        why = guard.refusedForContents() ? Refusal::CONTENTS : Refusal::OTHER;
    } else {
        sqlite3* db = nullptr;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
        // FULLMUTEX makes the connection serialise its own use; CREATE makes a missing file.
        const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            // sqlite3_open_v2 may return a handle even when it fails, which must still be closed;
            // without one only the code's text is available.
            reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            why = Refusal::OTHER;
            sqlite3_close(db);
        } else {
            store.reset(new RegistryStore(db, path));
            // A store refused by setUp is released here, and its destructor closes the connection.
            if (!store->setUp(guard, reason, why))
                store.reset();
        }
    }
    if (!store) {
        // Every refusal names the file and says what became of it.
        const std::string untouched = guard.untouchedText();
        // For example "path: the database is damaged (...)", followed by the guard's note on the
        // file when it has one.
        error = path + ": " + reason + (untouched.empty() ? std::string() : "; " + untouched);
    }
    if (refusal)
        *refusal = store ? Refusal::NONE : why;
    return store;
}

RegistryStore::RegistryStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path))
{
}

RegistryStore::~RegistryStore()
{
    sqlite3_close(db_);
}

bool RegistryStore::fail()
{
    // Returns false so it can end expressions such as step() == SQLITE_DONE || fail().
    error_ = sqlite3_errmsg(db_);
    return false;
}

bool RegistryStore::exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // The message exec hands back is preferred and then freed; without one, the connection's last
    // message is used.
    error_ = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

RegistryStore::Refusal RegistryStore::refusalOfLastError() const
{
    // Extended codes are on, so the low 8 bits give the primary code; only CORRUPT and NOTADB put
    // the file's contents at fault.
    const int primary = sqlite3_errcode(db_) & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Refusal::CONTENTS : Refusal::OTHER;
}

bool RegistryStore::readNumber(const char* sql, int64_t& number, std::string& error, Refusal& refusal)
{
    Statement query(db_, sql);
    // A statement that returns no row counts as a failure, described by the connection's last
    // error.
    if (query.step() != SQLITE_ROW) {
        error = sqlite3_errmsg(db_);
        refusal = refusalOfLastError();
        return false;
    }
    number = query.columnInt(0);
    return true;
}

bool RegistryStore::checkLayout(bool& fresh, std::string& error, Refusal& refusal)
{
    int64_t version = 0;
    int64_t tables = 0;
    if (!readNumber(kReadVersion, version, error, refusal) ||
        !readNumber("SELECT count(*) FROM sqlite_schema WHERE type = 'table'", tables, error, refusal))
        return false;
    // Fresh means version 0 and no tables, an empty or new file. Version 0 with tables is another
    // program's database, refused for contents; any other version that differs from SCHEMA_VERSION
    // is refused as other.
    fresh = version == 0 && tables == 0;
    if (!fresh && version != SCHEMA_VERSION) {
        // Another program's database is no store of ours; a store of a later
        // version is kept from this one, not taken for damage.
        error = version == 0 ? std::string("the database is not a saved-data store") : laterVersionText(version);
        refusal = version == 0 ? Refusal::CONTENTS : Refusal::OTHER;
        return false;
    }
    return true;
}

bool RegistryStore::setUp(StoreFileGuard& guard, std::string& error, Refusal& refusal)
{
    // A failed statement: its text, and whether it found the file damaged.
    auto failed = [this, &error, &refusal](const std::string& text) {
        error = text;
        refusal = refusalOfLastError();
        return false;
    };
    // Extended codes let refusalOfLastError tell damage from other errors; the busy timeout waits
    // up to 5000 ms for locks held by other connections.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    // Until the store is accepted, closing the connection must not write the
    // log into the file (nor delete it): a refused store stays as it was.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Foreign keys are off per connection unless set, and the cascade from keys to values needs
    // them.
    if (!exec("PRAGMA foreign_keys = ON"))
        return failed(error_);
    // Only reads until the store is accepted. The first statement that reads
    // the file tells a database from anything else, and replays the log. It
    // reads the version alone, from the file's header: a later version may
    // keep a schema this library cannot parse, which every statement that
    // reads the schema (the quick check among them) takes for damage.
    {
        int64_t version = 0;
        if (!readNumber(kReadVersion, version, error, refusal))
            return false;
        // A later version is refused as other, so it is kept as it is rather than set aside as
        // damaged.
        if (version > SCHEMA_VERSION) {
            error = laterVersionText(version);
            refusal = Refusal::OTHER;
            return false;
        }
    }
    {
        Statement check(db_, "PRAGMA quick_check");
        const int rc = check.step();
        // A quick check that cannot run is sorted by its error code like any failed statement.
        if (rc != SQLITE_ROW)
            return failed(sqlite3_errmsg(db_));
        const std::string verdict = check.columnText(0);
        // The check answers "ok" for a sound file; otherwise the first row, which may hold several
        // lines, is reduced to its first real problem.
        if (verdict != "ok") {
            error = "the database is damaged (" + firstProblem(verdict) + ")";
            refusal = Refusal::CONTENTS;
            return false;
        }
    }
    bool fresh = false;
    if (!checkLayout(fresh, error, refusal))
        return false;
    if (!fresh) {
        // A store whose row 1 is not a root (tampered with) would let names
        // wander out of the tree.
        Statement query(db_, "SELECT parent IS NULL FROM keys WHERE id = ?1");
        query.bind(1, TREE_ROOT_ID);
        const int rc = query.step();
        // Row 1 with a parent is refused; no row 1 at all passes here, and the insert below adds
        // it.
        if (rc == SQLITE_ROW && query.columnInt(0) != 1) {
            error = "the database's key tree has no root";
            refusal = Refusal::CONTENTS;
            return false;
        }
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            return failed(sqlite3_errmsg(db_));
    }

    // Accepted. How much of the log the open replayed is known now, before a
    // write can start the log afresh.
    int logFrames = -1;
    int checkpointed = -1;
    // The passive checkpoint reports how many frames the log holds; the guard is told before the
    // first write can start the log afresh.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &checkpointed);
    guard.finish(logFrames);

    // Switching to WAL writes to the file, so it waits until the file has been accepted.
    if (!exec("PRAGMA journal_mode = WAL") || !exec("PRAGMA synchronous = NORMAL"))
        return failed(error_);
    // BEGIN IMMEDIATE takes the write lock, so the second look at the layout and the schema
    // creation cannot interleave with another connection.
    Transaction transaction(*this);
    if (!transaction.started())
        return failed(error_);
    // Another program may have made the store meanwhile: looked at again
    // under the write lock.
    if (fresh && !checkLayout(fresh, error, refusal))
        return false;
    // A fresh file gets its tables and version in the same transaction, so it is never left half
    // made.
    if (fresh && (!exec(kSchema) || !exec("PRAGMA user_version = 1")))
        return failed(error_);
    {
        // OR IGNORE makes this do nothing when row TREE_ROOT_ID already exists, so every accepted
        // store has a root row with no parent and an empty name.
        Statement insert(db_, "INSERT OR IGNORE INTO keys (id, parent, name) VALUES (?1, NULL, '')");
        insert.bind(1, TREE_ROOT_ID);
        if (insert.step() != SQLITE_DONE)
            return failed(sqlite3_errmsg(db_));
    }
    if (!transaction.commit())
        return failed(error_);
    // From now on a clean close writes the log into the file, as usual.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

// A lone write commits as a transaction of its own, which the commit
// observer is told of like any other.
template <class Write>
bool RegistryStore::inTransaction(Write write)
{
    // Inside an outer transaction the write simply joins it; undoing a failed write is left to
    // that transaction.
    if (transactionDepth_ > 0)
        return write();
    Transaction own(*this);
    if (!own.started())
        return false;
    // Commit only if the write succeeded; otherwise own's destructor rolls back.
    return write() && own.commit();
}

RegistryStore::Found RegistryStore::findChild(int64_t parent, const std::string& name, int64_t& id)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    // Names match through the column's NOCASE collation; id <> ?1 skips a row that is its own
    // parent, so a key never finds itself as its child.
    Statement query(db_, "SELECT id FROM keys WHERE parent = ?1 AND name = ?2 AND id <> ?1");
    query.bind(1, parent);
    query.bindText(2, name);
    const int rc = query.step();
    if (rc == SQLITE_ROW) {
        id = query.columnInt(0);
        return Found::YES;
    }
    if (rc == SQLITE_DONE)
        return Found::NO;
    // FAILED differs from NO, so a caller does not create a key after a failed lookup.
    fail();
    return Found::FAILED;
}

bool RegistryStore::createChild(int64_t parent, const std::string& name, int64_t& id)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    const Found found = findChild(parent, name, id);
    // An existing child is returned as it is, and a failed lookup stops the creation.
    if (found != Found::NO)
        return found == Found::YES;
    return inTransaction([&] {
        Statement insert(db_, "INSERT INTO keys (parent, name) VALUES (?1, ?2)");
        insert.bind(1, parent);
        insert.bindText(2, name);
        if (insert.step() != SQLITE_DONE)
            return fail();
        // The new key's id is the row id SQLite just assigned.
        id = sqlite3_last_insert_rowid(db_);
        return true;
    });
}

bool RegistryStore::listChildren(int64_t key, std::vector<std::string>& names)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    Statement query(db_, "SELECT name FROM keys WHERE parent = ?1 AND id <> ?1 ORDER BY name");
    query.bind(1, key);
    int rc;
    while ((rc = query.step()) == SQLITE_ROW)
        names.push_back(query.columnText(0));
    // A failed step records its error through fail(), which returns false; names read before it
    // stay in the vector.
    return rc == SQLITE_DONE || fail();
}

RegistryStore::Found RegistryStore::hasChildren(int64_t key)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    Statement query(db_, "SELECT 1 FROM keys WHERE parent = ?1 AND id <> ?1 LIMIT 1");
    query.bind(1, key);
    const int rc = query.step();
    if (rc == SQLITE_ROW)
        return Found::YES;
    if (rc == SQLITE_DONE)
        return Found::NO;
    fail();
    return Found::FAILED;
}

bool RegistryStore::deleteTree(int64_t key)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    // One statement: the whole subtree goes at once (values by cascade), and
    // the parent links are checked when it ends. UNION stops at a cycle.
    return inTransaction([&] {
        // The walk starts at ?1 and adds children level by level: key 5 with child 7 and
        // grandchild 9 gives {5, 7, 9}, all deleted. ?2 keeps the tree's root row when the root
        // itself is asked for, while its children still go.
        Statement erase(db_,
                        "WITH RECURSIVE tree(id) AS ("
                        " SELECT ?1 UNION SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id)"
                        " DELETE FROM keys WHERE id IN tree AND id <> ?2");
        erase.bind(1, key);
        erase.bind(2, TREE_ROOT_ID);
        return erase.step() == SQLITE_DONE || fail();
    });
}

RegistryStore::Found RegistryStore::readValue(int64_t key, const std::string& name, Value& out, std::size_t limit)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    Statement query(db_, "SELECT type, data FROM \"values\" WHERE key = ?1 AND name = ?2");
    query.bind(1, key);
    query.bindText(2, name);
    const int rc = query.step();
    if (rc == SQLITE_DONE)
        return Found::NO;
    if (rc != SQLITE_ROW) {
        fail();
        return Found::FAILED;
    }
    // Type and size are always set; the bytes are copied only when size is within limit. Example:
    // a 40-byte value read with limit 16 gives size 40 and empty data.
    out.type = static_cast<int>(query.columnInt(0));
    const void* data = query.columnBlob(1);
    out.size = query.columnBytes(1);
    out.data.clear();
    if (data && out.size <= limit) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        out.data.assign(bytes, bytes + out.size);
    }
    // A null pointer with a non-zero size means SQLite could not load the value; a zero-length
    // blob gives a null pointer with size 0 and counts as found.
    if (!data && out.size > 0) {
        // Out of memory while loading the value.
        fail();
        return Found::FAILED;
    }
    return Found::YES;
}

bool RegistryStore::writeValue(int64_t key, const std::string& name, int type, const void* data, std::size_t size)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return inTransaction([&] {
        // The conflict update changes only type and data, so the name keeps the spelling of its
        // first insert.
        Statement upsert(db_,
                         "INSERT INTO \"values\" (key, name, type, data) VALUES (?1, ?2, ?3, ?4)"
                         " ON CONFLICT (key, name) DO UPDATE SET type = excluded.type, data = excluded.data");
        upsert.bind(1, key);
        upsert.bindText(2, name);
        upsert.bind(3, type);
        upsert.bindBlob(4, data, size);
        return upsert.step() == SQLITE_DONE || fail();
    });
}

RegistryStore::Found RegistryStore::deleteValue(int64_t key, const std::string& name)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    bool erased = false;
    const bool ok = inTransaction([&] {
        Statement erase(db_, "DELETE FROM \"values\" WHERE key = ?1 AND name = ?2");
        erase.bind(1, key);
        erase.bindText(2, name);
        if (erase.step() != SQLITE_DONE)
            return fail();
        // sqlite3_changes counts the rows this DELETE removed, so YES means the value existed.
        erased = sqlite3_changes(db_) > 0;
        return true;
    });
    if (!ok)
        return Found::FAILED;
    return erased ? Found::YES : Found::NO;
}

bool RegistryStore::listValues(int64_t key, std::vector<std::string>& names)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    Statement query(db_, "SELECT name FROM \"values\" WHERE key = ?1 ORDER BY name");
    query.bind(1, key);
    int rc;
    while ((rc = query.step()) == SQLITE_ROW)
        names.push_back(query.columnText(0));
    return rc == SQLITE_DONE || fail();
}

// --- transactions ---------------------------------------------------------------


RegistryStore::Transaction::Transaction(RegistryStore& store) : store_(store), lock_(store.mutex_)
{
    // The transaction holds the store's mutex for its whole life; a depth of 0 marks the
    // outermost.
    depth_ = store_.transactionDepth_;
    if (depth_ == 0) {
        started_ = store_.exec("BEGIN IMMEDIATE");
    } else {
        // Inner levels are savepoints named by depth: the second level is level1, the third
        // level2.
        const std::string sql = "SAVEPOINT level" + std::to_string(depth_);
        started_ = store_.exec(sql.c_str());
    }
    // The depth rises only when the start succeeded, so a failed start leaves it as it was.
    if (started_)
        ++store_.transactionDepth_;
}

RegistryStore::Transaction::~Transaction()
{
    // A transaction neither committed nor rolled back is rolled back when it goes out of scope.
    rollback();
}

bool RegistryStore::Transaction::commit()
{
    // Committing twice, or after a failed start, returns false and changes nothing.
    if (!started_ || done_)
        return false;
    bool ok;
    if (depth_ == 0) {
        CommitObserver* observer = g_commitObserver.load();
        // The observer hears of the commit only while a transaction is still open.
        if (observer && !sqlite3_get_autocommit(store_.db_))
            observer->committing(store_);
        // The database may have ended the transaction itself after an error.
        ok = !sqlite3_get_autocommit(store_.db_) && store_.exec("COMMIT");
        if (ok && observer)
            observer->committed(store_);
        if (!ok) {
            // The first error is kept across the ROLLBACK, which would overwrite error_; with
            // none, a generic text is left.
            const std::string error = store_.error_;
            if (!sqlite3_get_autocommit(store_.db_))
                store_.exec("ROLLBACK");
            store_.error_ = error.empty() ? std::string("the transaction was ended early") : error;
        }
    } else {
        // Releasing a savepoint folds its changes into the outer transaction; they last only if
        // the outermost commits.
        const std::string sql = "RELEASE level" + std::to_string(depth_);
        ok = store_.exec(sql.c_str());
    }
    done_ = true;
    // The depth falls whether or not the commit succeeded.
    --store_.transactionDepth_;
    return ok;
}

void RegistryStore::Transaction::rollback()
{
    if (!started_ || done_)
        return;
    // The error of the failing statement survives the rollback's own exec calls.
    const std::string error = store_.error_;
    if (depth_ == 0) {
        if (!sqlite3_get_autocommit(store_.db_))
            store_.exec("ROLLBACK");
    } else {
        const std::string level = "level" + std::to_string(depth_);
        // ROLLBACK TO undoes the savepoint's changes but keeps it open, so RELEASE then removes
        // it.
        const std::string sql = "ROLLBACK TO " + level + "; RELEASE " + level;
        store_.exec(sql.c_str());
    }
    store_.error_ = error;
    done_ = true;
    --store_.transactionDepth_;
}

} // namespace dxdriver
