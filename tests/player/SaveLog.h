// The killing parent's reading of a game's report file (SaveReports): the
// phase the game was in when it was killed, the last save it reported
// committed and the save whose commit was under way, by mode; and the
// verdict on the store file after the kill, which must hold the last
// reported save or the one under way, never an older one.
#pragma once

#include "tests/player/RunPhase.h"
#include "tests/player/StoreReader.h"

#include <map>
#include <optional>
#include <string>

namespace player {

class SaveLog {
public:
    // What the store file held when the game started: the saves before its
    // first report.
    void held(const std::string& mode, const StoreReader::SavedGame& game);
    // Reads the lines appended since the last call (a partial last line waits).
    void feed(const std::string& text);

    // The phase the game is in by its reports: a save from its "SAVING" line
    // until the phase is reported again.
    RunPhase::Kind phase() const;
    bool resumed() const { return resumed_; }
    // Saves reported committed.
    int savesReported() const { return saves_; }
    // A line that is no report ("" when none came).
    const std::string& badLine() const { return badLine_; }

    // Why the store file's game of the mode is not the last save reported or
    // the one under way; nothing when it is.
    std::optional<std::string> verdict(const std::string& mode, const StoreReader::SavedGame& file) const;

private:
    struct Saves {
        std::optional<StoreReader::SavedGame> last;
        int lastNumber = 0;  // 0: held before the game started
        std::optional<StoreReader::SavedGame> underWay;
        int underWayNumber = 0;
    };
    void line(const std::string& text);

    std::map<std::string, Saves> byMode_;
    std::string partial_;
    RunPhase::Kind phase_ = RunPhase::Kind::Other;
    bool inSave_ = false;
    bool resumed_ = false;
    int saves_ = 0;
    std::string badLine_;
};

} // namespace player
