// One SQLite database holding a tree of keys and their typed values: the saved
// data of one root (the user's or the machine's). RegistryKey builds the key
// semantics on the primitives here; every statement is prepared with bound
// parameters, so names are always data. A store also keeps the process-wide
// table of open databases, one per root, and where each one lives.
//
// Layout (schema version 1, in PRAGMA user_version):
//   keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent -> keys.id,
//        name TEXT COLLATE NOCASE, UNIQUE(parent, name))
//   "values"(key -> keys.id ON DELETE CASCADE, name TEXT COLLATE NOCASE,
//            type INTEGER, data BLOB, PRIMARY KEY(key, name))
// Row 1 of keys is the root of the tree (parent NULL, empty name). Ids are
// never reused, so a key id that was deleted stays invalid. Foreign keys are
// on and the journal is a write-ahead log.
#pragma once

#include "dxdriver/StoreFilesAside.h"
#include "engine/StoreKeeping.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace dxdriver {

class StoreFileGuard;

class RegistryStore {
public:
    static constexpr int ROOT_MACHINE = 0;
    static constexpr int ROOT_USER = 1;
    static constexpr int64_t TREE_ROOT_ID = 1;
    static constexpr int SCHEMA_VERSION = 1;

    // --- the process-wide table ---------------------------------------------
    // The databases live in plat::UserDirs(product).dataDir() as
    // "store-machine.sqlite" (root 0) and "store-user.sqlite" (root 1). The
    // product defaults to the engine's product name.
    static void setProduct(const std::string& product);
    // Another folder for both databases (empty: the default).
    static void setDataFolder(const std::string& folder);
    // One root's database path, ":memory:" included (empty: the default).
    // Forgets that root's open store.
    static void setDatabasePath(int root, const std::string& path);
    // The path a root's database has; empty with the reason when it cannot be
    // found (unknown root, no product name, no data folder).
    static std::string databasePath(int root, std::string& error);
    // The open store of a root, opened on first use; null with the reason.
    static std::shared_ptr<RegistryStore> forRoot(int root, std::string& error);
    // Forgets every open store; keys that still hold one keep it open.
    static void closeAll();

    // Why open refused a database: its contents (damaged, no database at
    // all, another program's, a key tree without its root, an empty or
    // missing file beside a log that holds saves), or anything else (the
    // file cannot be opened, read or locked, a newer layout, ...).
    enum class Refusal { NONE, CONTENTS, OTHER };

    // A rename that never replaces a file (StoreFilesAside).
    using RenameFile = StoreFilesAside::RenameFile;

    // When a root's database is refused for its contents, sets its files
    // aside whole under the first free kept name beside it ("<file>.kept",
    // then "<file>.kept-2", "-3", ...; the log and its index follow as
    // "<kept>-wal" and "<kept>-shm"), so that the next open starts a new
    // store (KEPT). Both paths are given back. OPENS when the database opens
    // now (the root keeps it). NOT_KEPT, with the reason, when it is refused
    // for another reason (nothing is moved then), or when the files cannot
    // be moved: what was moved is put back, and when that fails too the
    // reason says where each file is.
    static engine::StoreKeeping keepUnusableStore(int root, std::string& storePath, std::string& keptPath,
                                                  std::string& error);
    // The same, moving the files with rename (keepUnusableStore's is
    // StoreFilesAside::renameWithoutReplacing).
    static engine::StoreKeeping keepUnusableStoreWith(const RenameFile& rename, int root, std::string& storePath,
                                                      std::string& keptPath, std::string& error);

    // Test hook: called at the named points inside the store's multi-step
    // writes ("map-write", "map-entry", "clear", "seal").
    using FaultHook = void (*)(const char* point);
    static void setFaultHook(FaultHook hook);
    static void faultPoint(const char* point);

    // Test hook: told of every commit of a store, on the committing thread
    // with the store's lock held. committing comes once the transaction's
    // writes are made and before COMMIT runs, so that reads of the store see
    // what it is about to commit; committed comes after COMMIT returned
    // success. A write outside a transaction runs in one of its own, so every
    // write's commit is told. Process-wide.
    class CommitObserver {
    public:
        virtual void committing(RegistryStore& store) = 0;
        virtual void committed(RegistryStore& store) = 0;

    protected:
        ~CommitObserver() = default;
    };
    static void setCommitObserver(CommitObserver* observer);

    // --- one database ---------------------------------------------------------
    // Opens (or creates) a database; null with the reason (naming the file)
    // when the file is not a database of this layout, fails its quick
    // integrity check, or is empty beside a log that holds saves; a refused
    // file is left as it was. The version is read first: a store of a later
    // version is refused as such (OTHER) before anything else of it is read,
    // so a schema this library cannot parse is not taken for damage. A log
    // the open could not replay whole is reported in the log and kept as a
    // copy (StoreFileGuard). A refusal says why when asked.
    static std::shared_ptr<RegistryStore> open(const std::string& path, std::string& error,
                                               Refusal* refusal = nullptr);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const std::string& path() const { return path_; }

    // Held for the whole of every key operation: keys of one store may be
    // used on different threads.
    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock<std::recursive_mutex>(mutex_); }

    enum class Found { YES, NO, FAILED };

    Found findChild(int64_t parent, const std::string& name, int64_t& id);
    // Finds or inserts; false on a database error (a deleted parent included).
    bool createChild(int64_t parent, const std::string& name, int64_t& id);
    // Appends the names of a key's children, in ascending case-folded order.
    bool listChildren(int64_t key, std::vector<std::string>& names);
    Found hasChildren(int64_t key);
    // Deletes the key, every key below it and all their values.
    bool deleteTree(int64_t key);

    struct Value {
        int type = 0;
        std::size_t size = 0;
        // The bytes; left empty when size is above the limit given to readValue.
        std::vector<unsigned char> data;
    };
    Found readValue(int64_t key, const std::string& name, Value& out, std::size_t limit = SIZE_MAX);
    // Inserts or replaces (an existing value keeps the case of its name).
    bool writeValue(int64_t key, const std::string& name, int type, const void* data, std::size_t size);
    Found deleteValue(int64_t key, const std::string& name);
    // Appends the names of a key's values, in ascending case-folded order.
    bool listValues(int64_t key, std::vector<std::string>& names);

    // The database's text for the last failed operation.
    const std::string& errorText() const { return error_; }

    // One transaction (or a savepoint inside an open one); rolls back unless
    // committed. Holds the store's lock for its life.
    class Transaction {
    public:
        explicit Transaction(RegistryStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // False when the transaction could not be started.
        bool started() const { return started_; }
        bool commit();
        void rollback();

    private:
        RegistryStore& store_;
        std::unique_lock<std::recursive_mutex> lock_;
        int depth_ = 0;
        bool started_ = false;
        bool done_ = false;
    };

private:
    explicit RegistryStore(sqlite3* db, std::string path);
    bool exec(const char* sql);
    bool setUp(StoreFileGuard& guard, std::string& error, Refusal& refusal);
    // The number the statement answers (the schema version, a count); false
    // with the reason when it cannot be read.
    bool readNumber(const char* sql, int64_t& number, std::string& error, Refusal& refusal);
    // Reads the schema version and the tables: fresh for an empty database,
    // false for one of another layout or version.
    bool checkLayout(bool& fresh, std::string& error, Refusal& refusal);
    bool fail();
    // Runs one write statement, in a transaction of its own when none is open.
    template <class Write>
    bool inTransaction(Write write);
    // The database's last error as a refusal: damaged contents or not a
    // database give CONTENTS, every other error OTHER.
    Refusal refusalOfLastError() const;

    sqlite3* db_;
    std::string path_;
    std::string error_;
    std::recursive_mutex mutex_;
    int transactionDepth_ = 0;
};

} // namespace dxdriver
