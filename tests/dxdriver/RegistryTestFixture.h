// A store test: the user's and the machine's databases live in a temporary
// folder for the test, and are forgotten afterwards. Also the helpers of the
// tests that run a writer in a child process or edit a database by hand.
#pragma once

#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace dxdrivertest {

using KeyRef = RefPtr<engine::PersistKey>;

// Runs body in a forked child and returns its wait status. The child's exit
// code is body's result (1 when it throws).
inline int runInChild(const std::function<int()>& body)
{
    dxdriver::RegistryStore::closeAll(); // no database connection crosses the fork
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 1;
        try {
            code = body();
        } catch (...) {
            code = 1;
        }
        dxdriver::RegistryStore::closeAll();
        ::_exit(code);
    }
    int status = -1;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    return status;
}

inline bool exitedWith(int status, int code)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

inline bool killedBySigkill(int status)
{
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Another program's database at path, killed in the middle of its work: the
// file and a log that holds its three notes. Gives the child's wait status.
inline int killAForeignProgramMidWork(const std::string& path)
{
    return runInChild([&path] {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
            return 2;
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE notes (text TEXT);", nullptr, nullptr, nullptr);
        for (int i = 0; i < 3; ++i)
            sqlite3_exec(db, "INSERT INTO notes VALUES ('note')", nullptr, nullptr, nullptr);
        std::raise(SIGKILL);
        return 0;
    });
}

// Runs raw SQL on a database file (to build foreign, pinned or damaged layouts).
inline void execSql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class RegistryTest : public testsupport::HeadlessEngineTest {
public:
    static KeyRef root(const std::string& path = "Vendor\\Game", int id = dxdriver::RegistryStore::ROOT_USER)
    {
        return KeyRef(dxdriver::openRegistryRootKey(id, path));
    }
    static KeyRef child(engine::PersistKey* parent, const std::string& name)
    {
        return KeyRef(dxdriver::openRegistryChildKey(parent, name));
    }

protected:
    void SetUp() override
    {
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, userDatabase());
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_MACHINE, dir_.file("machine.sqlite"));
    }
    void TearDown() override
    {
        dxdriver::RegistryStore::setFaultHook(nullptr);
        dxdriver::RegistryStore::closeAll();
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, "");
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_MACHINE, "");
    }

    std::string userDatabase() const { return dir_.file("user.sqlite"); }

    // Closes the databases as a new process would find them (every key must
    // have been released).
    static void reopenStores() { dxdriver::RegistryStore::closeAll(); }

    testsupport::TempDir dir_;
};

} // namespace dxdrivertest
