// Another process holding a store's database locked, as another program (a
// backup tool, a database browser) may hold it: while the lock is held no
// other connection reads the file, and the lock goes when the process ends.
// Header-only: the test links SQLite through dxdriver.
#pragma once

#include "dxdriver/RegistryStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class StoreLockHolder {
public:
    // Starts the process and waits until it holds the lock (or failed to).
    explicit StoreLockHolder(const std::string& database)
    {
        int ready[2];
        int release[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        if (::pipe2(release, O_CLOEXEC) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        dxdriver::RegistryStore::closeAll(); // no database connection crosses the fork
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            sqlite3* db = nullptr;
            const bool held =
                sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) ==
                    SQLITE_OK;
            const char answer = held ? '1' : '0';
            while (::write(ready[1], &answer, 1) < 0 && errno == EINTR) {
            }
            char ignored;
            while (::read(release[0], &ignored, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0); // ends without a word to the database: the lock goes with the process
        }
        ::close(ready[1]);
        ::close(release[0]);
        if (pid_ < 0) {
            ::close(ready[0]);
            ::close(release[1]);
            return;
        }
        releaseFd_ = release[1];
        char answer = '0';
        while (::read(ready[0], &answer, 1) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        holding_ = answer == '1';
    }
    ~StoreLockHolder() { release(); }
    StoreLockHolder(const StoreLockHolder&) = delete;
    StoreLockHolder& operator=(const StoreLockHolder&) = delete;

    bool holding() const { return holding_; }

    // Ends the process; the lock has passed when this returns.
    void release()
    {
        if (releaseFd_ >= 0)
            ::close(releaseFd_);
        releaseFd_ = -1;
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        holding_ = false;
    }

private:
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    bool holding_ = false;
};

} // namespace testsupport
