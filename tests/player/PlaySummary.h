// What one run of the player saw paid and fired, and what the campaign's data
// asks the runs to see. A run reads the game's own log lines ("CELL <class>
// PAYS REWARD <name>", "REWARD <name> PICKS <name>", "REWARD SEQUENCE PAYS
// <name>", "EVENT <name> FIRES") and keeps its summary in a file as it goes,
// each name once and flushed at once, so that a run killed at any moment
// leaves what it saw; and the bonus rounds it played, won and lost, as the
// player settles them. The final check reads every run's summary back and
// names what no run reached, and whether the runs' rounds were both won and
// lost.
#pragma once

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace player {

class PlaySummary {
public:
    // What the data defines and the runs' play does not reach, with the
    // reason: never (a run that reaches it is a fault of the list), or only
    // now and then (not required of the runs).
    struct Unreachable {
        std::string kind;  // "reward" or "event"
        std::string name;
        std::string reason;
        bool never = true;
    };

    // A summary kept in memory only.
    PlaySummary() = default;
    // A summary of the run kept in the file (made anew), open for the
    // summary's life.
    PlaySummary(const std::string& run, const std::string& file);

    // The rewards and scoring events the campaign's data reaches (the walk
    // of its games down to what their levels can pay and fire), from the
    // data the game has loaded.
    void requireFromData();
    void require(const std::set<std::string>& rewards, const std::set<std::string>& events);
    // A line of the game's log.
    void read(const std::string& line);
    // Whether the log line reports a reward paid or an event fired.
    static bool isReport(const std::string& line);
    // A bonus round played to its status, won or lost.
    void bonusRound(const std::string& level, bool won);

    const std::string& run() const { return run_; }
    const std::set<std::string>& requiredRewards() const { return requiredRewards_; }
    const std::set<std::string>& requiredEvents() const { return requiredEvents_; }
    const std::set<std::string>& paid() const { return paid_; }
    const std::set<std::string>& fired() const { return fired_; }
    int roundsWon() const { return roundsWon_; }
    int roundsLost() const { return roundsLost_; }

    // The file of a process of the run in the folder: one each, so that the
    // processes of one run (a game killed and resumed) keep theirs apart.
    static std::string fileIn(const std::string& folder, const std::string& run, int process);
    // Whether the file (its name) is one of the run's.
    static bool isFileOf(const std::string& file, const std::string& run);
    // Every summary file of the folder.
    static std::vector<PlaySummary> readFolder(const std::string& folder);
    // What is wrong over the runs' summaries: a run named in `runs` that left
    // none, no requirement at all, a required name no run reached and that
    // is not listed unreachable, a name listed as never reached that a run
    // reached, a listed name the data does not ask for.
    static std::vector<std::string> verdict(const std::vector<PlaySummary>& summaries,
                                            const std::vector<std::string>& runs,
                                            const std::vector<Unreachable>& unreachable);
    // What is wrong over the runs' bonus rounds: none played, none won or
    // none lost (a player that clicks the gems it can reach wins most rounds
    // and loses some); each run's rounds named.
    static std::vector<std::string> roundsVerdict(const std::vector<PlaySummary>& summaries);

private:
    // The reward paid or the event fired that the log line reports.
    static bool parseReport(const std::string& line, bool& reward, std::string& name);
    void note(std::set<std::string>& seen, const std::string& tag, const std::string& name);
    void write(const std::string& line);

    std::string run_;
    std::shared_ptr<std::ofstream> out_;
    std::set<std::string> requiredRewards_;
    std::set<std::string> requiredEvents_;
    std::set<std::string> paid_;
    std::set<std::string> fired_;
    int roundsWon_ = 0;
    int roundsLost_ = 0;
};

} // namespace player
