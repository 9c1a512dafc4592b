// The game's side of an interruption run: a report file the game appends to
// as it runs, one line a write, which the killing parent reads. It says the
// phase the game is in (RunPhase) as it changes, and every save as the
// store commits it: an observer of the store's commits reads, inside the
// committing transaction, the saved games its writes leave (story and hero),
// and when one changed reports "SAVING <n> <mode> <game>" before COMMIT runs
// and "SAVED <n>" once COMMIT has returned. "RESUMED" says the resumed game
// was checked. Optionally the report holds each save's window open for a
// while before COMMIT and after it, so that a kill can land in a save.
#pragma once

#include "dxdriver/RegistryStore.h"
#include "tests/player/RunPhase.h"
#include "tests/player/StoreReader.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace player {

class SaveReports final : public dxdriver::RegistryStore::CommitObserver {
public:
    static constexpr const char* kModes[] = {"storymode", "heromode"};

    // Appends to the file; observes the store's commits until destroyed. A
    // save is a commit that leaves a mode's game other than the last one
    // reported, the first time other than the store file held as the run
    // began (read here, before the game opens it).
    SaveReports(const std::string& file, const std::string& home, const std::string& gameKey,
                const std::string& player, std::chrono::milliseconds hold);
    ~SaveReports();
    SaveReports(const SaveReports&) = delete;
    SaveReports& operator=(const SaveReports&) = delete;

    void setPhase(RunPhase::Kind phase);
    void resumed();

    void committing(dxdriver::RegistryStore& store) override;
    void committed(dxdriver::RegistryStore& store) override;

private:
    void write(const std::string& line);

    std::mutex lock_;
    int fd_ = -1;
    std::string gameKey_;
    std::string player_;
    std::chrono::milliseconds hold_;
    std::string userStore_;
    RunPhase::Kind phase_ = RunPhase::Kind::Other;
    bool phaseWritten_ = false;
    int sequence_ = 0;
    std::map<std::string, StoreReader::SavedGame> reported_;
    // The saves of the commit under way, by mode.
    std::vector<std::pair<std::string, StoreReader::SavedGame>> committing_;
};

} // namespace player
