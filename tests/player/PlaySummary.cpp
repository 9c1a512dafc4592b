/*
 * Collects, for one run of the player, the reward and event names the game's log reports and the
 * bonus rounds it settled. Each is appended as a tagged line to a summary file that is flushed
 * line by line. require and requireFromData record what the campaign's data asks to see; read
 * sends log lines through parseReport and note, so that each lowercased name is written once.
 * readFolder rebuilds summaries from those tagged lines, one per file in sorted path order. The
 * static verdict and roundsVerdict merge all summaries into fault messages and return an empty
 * list when nothing is wrong.
 */
#include "tests/player/PlaySummary.h"

#include "engine/StringUtil.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "tests/support/game/CampaignReach.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace player {

namespace {

// The summary file's lines.
constexpr const char* kRunTag = "RUN";
constexpr const char* kRequiresTag = "REQUIRES";
constexpr const char* kPaidTag = "PAID";
constexpr const char* kFiredTag = "FIRED";
constexpr const char* kRoundTag = "ROUND";
constexpr const char* kSummaryExtension = ".summary";

// Splits on whitespace, so spaces and tabs both separate words and an empty line gives no words.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A run's name as a file name: its test's name, "/" made "_".
std::string stemOf(const std::string& run)
{
    std::string stem = run;
    // e.g. "Seeds/StoryRuns.Story/Seed1" becomes "Seeds_StoryRuns.Story_Seed1", so a run's name
    // adds no folders to the path.
    std::replace(stem.begin(), stem.end(), '/', '_');
    return stem;
}

std::string listText(const std::set<std::string>& names)
{
    // Names are joined in set order, e.g. {"b", "a"} gives "a, b".
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

PlaySummary::PlaySummary(const std::string& run, const std::string& file) : run_(run)
{
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // trunc makes the file anew for this process. out_ is a shared_ptr, so copies of this summary
    // write to the same stream.
    out_ = std::make_shared<std::ofstream>(file, std::ios::trunc);
    // The RUN line comes first; readFolder takes run_ from it.
    write(std::string(kRunTag) + " " + run_);
}

void PlaySummary::write(const std::string& line)
{
    // A summary without a file (default-constructed) drops its lines. Each line is flushed at
    // once, so a killed process leaves every line written so far.
    if (out_)
        *out_ << line << "\n" << std::flush;
}

void PlaySummary::requireFromData()
{
    RefPtr<DataSet> top = getDataSetStack().getTop();
    // With no data set loaded, nothing is required.
    if (!top)
        return;
    testsupport::CampaignReach reach(*top);
    reach.followGames();
    std::set<std::string> rewards;
    // A name is required only when the data defines it and the walk of the games reaches it; a
    // defined name the walk misses is left out.
    for (const std::string& name : reach.definedRewards())
        if (reach.rewards.count(name))
            rewards.insert(name);
    std::set<std::string> events;
    for (const std::string& name : reach.definedEvents())
        if (reach.events.count(name))
            events.insert(name);
    require(rewards, events);
}

void PlaySummary::require(const std::set<std::string>& rewards, const std::set<std::string>& events)
{
    for (const std::string& name : rewards)
        if (requiredRewards_.insert(name).second)
            write(std::string(kRequiresTag) + " reward " + name);
    for (const std::string& name : events)
        if (requiredEvents_.insert(name).second)
            write(std::string(kRequiresTag) + " event " + name);
}

void PlaySummary::note(std::set<std::string>& seen, const std::string& tag, const std::string& name)
{
    // Names are lowercased before the duplicate check, so "Coin_Silver" and "coin_silver" count
    // once and are written as "coin_silver".
    const std::string lower = toLowerCopy(name);
    if (seen.insert(lower).second)
        write(tag + " " + lower);
}

bool PlaySummary::parseReport(const std::string& line, bool& reward, std::string& name)
{
    const std::vector<std::string> w = wordsOf(line);
    // reward starts true and only the EVENT form clears it; on a false return neither out value
    // means anything.
    reward = true;
    // Word counts must match exactly, e.g. "CELL normal PAYS REWARD" has four words and is no
    // report. The cell class and the picking reward's name are not kept.
    if (w.size() == 5 && w[0] == "CELL" && w[2] == "PAYS" && w[3] == "REWARD")
        name = w[4];
    else if (w.size() == 4 && w[0] == "REWARD" && w[2] == "PICKS")
        name = w[3];
    else if (w.size() == 4 && w[0] == "REWARD" && w[1] == "SEQUENCE" && w[2] == "PAYS")
        name = w[3];
    else if (w.size() == 3 && w[0] == "EVENT" && w[2] == "FIRES") {
        reward = false;
        name = w[1];
    } else
        return false;
    return true;
}

bool PlaySummary::isReport(const std::string& line)
{
    bool reward = false;
    std::string name;
    return parseReport(line, reward, name);
}

void PlaySummary::read(const std::string& line)
{
    bool reward = false;
    std::string name;
    if (parseReport(line, reward, name))
        note(reward ? paid_ : fired_, reward ? kPaidTag : kFiredTag, name);
}

void PlaySummary::bonusRound(const std::string& level, bool won)
{
    ++(won ? roundsWon_ : roundsLost_);
    // Writes e.g. "ROUND bonus1 won"; readFolder counts only ROUND lines of exactly three words.
    write(std::string(kRoundTag) + " " + level + (won ? " won" : " lost"));
}

std::string PlaySummary::fileIn(const std::string& folder, const std::string& run, int process)
{
    // e.g. folder "/s", run "a/b" and process 11 give "/s/a_b.11.summary".
    return (std::filesystem::path(folder) / (stemOf(run) + "." + std::to_string(process) + kSummaryExtension))
        .string();
}

bool PlaySummary::isFileOf(const std::string& file, const std::string& run)
{
    const std::filesystem::path path(file);
    const std::string name = path.filename().string();
    const std::string stem = stemOf(run) + ".";
    // The name must begin with the run's stem and a dot, and the next dot must be the one of
    // ".summary". So "a_b.11.summary" belongs to run "a/b", while "a_bX.11.summary" and
    // "a_b.x.11.summary" do not.
    return path.extension() == kSummaryExtension && name.compare(0, stem.size(), stem) == 0 &&
           name.find('.', stem.size()) == name.size() - std::strlen(kSummaryExtension);
}

std::vector<PlaySummary> PlaySummary::readFolder(const std::string& folder)
{
    std::vector<PlaySummary> summaries;
    std::error_code error;
    // A missing folder, or one that cannot be checked, yields no summaries; the error_code
    // overload does not throw.
    if (!std::filesystem::is_directory(folder, error))
        return summaries;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == kSummaryExtension)
            files.push_back(entry.path());
    // Sorting the paths gives a fixed order whatever order the directory lists them in, e.g.
    // process 11's file before process 12's.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        PlaySummary summary;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const std::vector<std::string> w = wordsOf(line);
            // Lines of any other tag or word count are ignored.
            if (w.size() == 2 && w[0] == kRunTag)
                summary.run_ = w[1];
            else if (w.size() == 3 && w[0] == kRequiresTag)
                (w[1] == "reward" ? summary.requiredRewards_ : summary.requiredEvents_).insert(w[2]);
            else if (w.size() == 2 && w[0] == kPaidTag)
                summary.paid_.insert(w[1]);
            else if (w.size() == 2 && w[0] == kFiredTag)
                summary.fired_.insert(w[1]);
            else if (w.size() == 3 && w[0] == kRoundTag)
                ++(w[2] == "won" ? summary.roundsWon_ : summary.roundsLost_);
        }
        summaries.push_back(summary);
    }
    return summaries;
}

std::vector<std::string> PlaySummary::verdict(const std::vector<PlaySummary>& summaries,
                                              const std::vector<std::string>& runs,
                                              const std::vector<Unreachable>& unreachable)
{
    std::vector<std::string> faults;
    std::set<std::string> summarised;
    // Index 0 holds rewards and index 1 events, here and in kinds below.
    std::set<std::string> required[2];  // rewards, events
    std::map<std::string, std::string> reachedBy[2];
    for (const PlaySummary& summary : summaries) {
        summarised.insert(summary.run_);
        required[0].insert(summary.requiredRewards_.begin(), summary.requiredRewards_.end());
        required[1].insert(summary.requiredEvents_.begin(), summary.requiredEvents_.end());
        // emplace keeps the first run to reach a name, in summary order, and that run is the one a
        // fault names.
        for (const std::string& name : summary.paid_)
            reachedBy[0].emplace(name, summary.run_);
        for (const std::string& name : summary.fired_)
            reachedBy[1].emplace(name, summary.run_);
    }
    for (const std::string& run : runs)
        if (!summarised.count(run))
            faults.push_back("the run " + run + " left no summary of what it saw paid and fired");
    // Either kind being empty is a fault, e.g. summaries that require rewards but no events.
    if (required[0].empty() || required[1].empty())
        faults.push_back("no run's summary holds what the campaign's data asks to see paid and fired");
    const char* const kinds[2] = {"reward", "event"};
    std::set<std::string> excused[2];
    for (const Unreachable& entry : unreachable) {
        // Any kind other than "reward" is taken as an event.
        const int k = entry.kind == "reward" ? 0 : 1;
        excused[k].insert(entry.name);
        // The not-defined check applies only when something of that kind is required, and it comes
        // first, so an entry gets at most one fault. An entry with never false is still excused,
        // but being reached is no fault for it.
        if (!required[k].empty() && !required[k].count(entry.name))
            faults.push_back("the " + entry.kind + " " + entry.name +
                             " is listed as out of play's reach, but the campaign's data does not define it");
        else if (entry.never && reachedBy[k].count(entry.name))
            faults.push_back("the " + entry.kind + " " + entry.name + " is listed as out of play's reach (" +
                             entry.reason + "), but the run " + reachedBy[k].at(entry.name) + " reached it");
    }
    for (int k = 0; k < 2; ++k) {
        std::set<std::string> missed;
        // A name is missed when no summary reached it and no Unreachable entry excuses it,
        // whatever its never flag.
        for (const std::string& name : required[k])
            if (!reachedBy[k].count(name) && !excused[k].count(name))
                missed.insert(name);
        // One fault per kind lists every missed name, e.g. "no run saw the events a, b fired".
        if (!missed.empty())
            faults.push_back(std::string("no run saw the ") + kinds[k] + (missed.size() > 1 ? "s " : " ") +
                             listText(missed) + (k == 0 ? " paid" : " fired"));
    }
    return faults;
}

std::vector<std::string> PlaySummary::roundsVerdict(const std::vector<PlaySummary>& summaries)
{
    // A run's rounds over its processes (a killed game's round may be
    // played again by the process that resumes it).
    std::map<std::string, std::pair<int, int>> byRun;
    int won = 0;
    int lost = 0;
    for (const PlaySummary& summary : summaries) {
        // Summaries without rounds are skipped, so they do not show in the per-run list as "won 0,
        // lost 0".
        if (summary.roundsWon_ + summary.roundsLost_ == 0)
            continue;
        byRun[summary.run_].first += summary.roundsWon_;
        byRun[summary.run_].second += summary.roundsLost_;
        won += summary.roundsWon_;
        lost += summary.roundsLost_;
    }
    std::string perRun;
    // Runs are listed in name order, e.g. "kills won 0, lost 3; seed1 won 2, lost 0".
    for (const auto& [run, rounds] : byRun)
        perRun += (perRun.empty() ? "" : "; ") + run + " won " + std::to_string(rounds.first) + ", lost " +
                  std::to_string(rounds.second);
    // At most one fault is returned, the first that applies: no rounds at all, then no win, then
    // no loss.
    if (won + lost == 0)
        return {"no run played a bonus round to its end"};
    if (won == 0)
        return {"no run won a bonus round, though a player that clicks the gems it can reach wins most of them (" +
                perRun + ")"};
    if (lost == 0)
        return {"no run lost a bonus round, so the runs never see a round lost and the same level offered again at "
                "the next slot (" +
                perRun + ")"};
    return {};
}

} // namespace player
