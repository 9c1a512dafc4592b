#include "tests/player/StateLines.h"

#include "engine/StringUtil.h"
#include "tests/player/PlaySummary.h"

namespace player {

namespace {

constexpr std::size_t kTailLines = 40;

// Words of a line that reports a problem ("REDRAW MISMATCH": a frame drawn
// only where it changed differs from the same frame drawn whole).
const char* const kProblemWords[] = {"fatal", "error", "warning", "fail", "unable", "invalid", "could not",
                                     "couldn't", "assert", "mismatch"};

// Lines with a problem word that the headless set-up itself causes, and why
// they are no fault of the game.
struct Expected {
    const char* text;
    const char* reason;
};
const Expected kHeadlessLines[] = {
    // The player's engine keeps no display: the screenshot key has nothing to save.
    {"no display to save as", "the headless engine has no display to save"},
};

} // namespace

bool StateLines::isProblem(const std::string& line)
{
    // A state's name is no report ("STATE midas: InState bonuslevelfailed").
    if (line.rfind("STATE ", 0) == 0)
        return false;
    // Nor is a report of what play paid or fired, whose names are the data's
    // ("EVENT bonusfail FIRES").
    if (PlaySummary::isReport(line))
        return false;
    for (const Expected& expected : kHeadlessLines)
        if (line.find(expected.text) != std::string::npos)
            return false;
    const std::string lower = toLowerCopy(line);
    for (const char* word : kProblemWords)
        if (lower.find(word) != std::string::npos)
            return true;
    return false;
}

void StateLines::read(const std::vector<std::string>& lines, uint64_t frame)
{
    fresh_.clear();
    static const std::string prefix = "STATE ";
    for (const std::string& line : lines) {
        tail_.push_back(line);
        if (tail_.size() > kTailLines)
            tail_.pop_front();
        if (isProblem(line))
            problems_.push_back(line);
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::size_t colon = line.find(": ", prefix.size());
        if (colon == std::string::npos)
            continue;
        Machine& machine = machines_[line.substr(prefix.size(), colon - prefix.size())];
        machine.state = line.substr(colon + 2);
        machine.since = frame;
        ++counts_[line];
        fresh_.push_back(line);
    }
}

std::string StateLines::stateOf(const std::string& machine) const
{
    const auto found = machines_.find(machine);
    return found == machines_.end() ? std::string() : found->second.state;
}

int StateLines::count(const std::string& line) const
{
    const auto found = counts_.find(line);
    return found == counts_.end() ? 0 : found->second;
}

std::vector<std::string> StateLines::takeProblems()
{
    std::vector<std::string> taken;
    taken.swap(problems_);
    return taken;
}

} // namespace player
