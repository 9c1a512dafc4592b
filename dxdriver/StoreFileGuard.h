// Guards a store's files while its database opens, so that no save the last
// run left behind is lost without a word. SQLite replays what it can of a
// write-ahead log ("<database>-wal") and later overwrites it: a log cut short
// or garbled would lose its saves silently, and next to an empty database file
// the whole log would be deleted. Before the open the guard refuses files that
// must not be opened (a foreign file, an empty or missing database beside a
// non-empty log), keeps a copy of any other non-empty log and notes which
// frames the last run wrote to it; after the open it compares them with what
// SQLite replayed, and either drops the copy or logs where it is.
#pragma once

#include <cstdint>
#include <string>

namespace dxdriver {

class StoreFileGuard {
public:
    // An empty path (or ":memory:") guards nothing.
    explicit StoreFileGuard(std::string databasePath);
    // Drops a copy of the log that finish did not keep.
    ~StoreFileGuard();
    StoreFileGuard(const StoreFileGuard&) = delete;
    StoreFileGuard& operator=(const StoreFileGuard&) = delete;

    // Before the database is opened. False, with the reason, when the files
    // must not be opened; nothing was changed then.
    bool prepare(std::string& error);
    // After prepare refused: for what the files hold (no database, or an
    // empty or missing one beside saves in its log), not for a failure to
    // read or copy them.
    bool refusedForContents() const { return refusedForContents_; }

    // After the database passed its checks, with the number of log frames
    // SQLite replayed (-1 when it has no log). Logs a new store made from an
    // empty file, and a log that was not replayed whole (its copy is kept);
    // otherwise the copy goes.
    void finish(int64_t framesReplayed);

    // The end of a refusal: what was left as it was found.
    std::string untouchedText() const;

    const std::string& logPath() const { return logPath_; }
    const std::string& copyPath() const { return copyPath_; }

private:
    void inspectLog();
    bool copyLog(std::string& error);

    std::string databasePath_;
    std::string logPath_;
    std::string copyPath_;
    uint64_t logSize_ = 0;
    bool emptyDatabase_ = false;
    // Frames of the last run in the log, a frame cut short included.
    uint64_t framesWritten_ = 0;
    bool logHeaderDamaged_ = false;
    bool refusedForContents_ = false;
    bool finished_ = false;
    bool keepCopy_ = false;
};

} // namespace dxdriver
