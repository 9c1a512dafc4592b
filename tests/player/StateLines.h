// The game's log as the player reads it: the state lines ("STATE <machine>:
// <state>") give each machine's current state and the frame it was entered;
// every line that reports a problem (an error, a warning, a failure, a fatal
// error) is kept, except the few that the headless set-up itself causes,
// which are listed here once with their reasons.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace player {

class StateLines {
public:
    struct Machine {
        std::string state;
        uint64_t since = 0;  // the frame it was entered
    };

    void read(const std::vector<std::string>& lines, uint64_t frame);

    // The machine's state ("" when it never logged one).
    std::string stateOf(const std::string& machine) const;
    const std::map<std::string, Machine>& machines() const { return machines_; }
    // How often the exact line was logged.
    int count(const std::string& line) const;
    // The state lines of this frame's read, in order.
    const std::vector<std::string>& fresh() const { return fresh_; }
    // Problem lines not yet reported (taken out).
    std::vector<std::string> takeProblems();
    // The last log lines read, oldest first.
    const std::deque<std::string>& tail() const { return tail_; }

    // Whether the line reports a problem the player must fail on.
    static bool isProblem(const std::string& line);

private:
    std::map<std::string, Machine> machines_;
    std::map<std::string, int> counts_;
    std::vector<std::string> fresh_;
    std::vector<std::string> problems_;
    std::deque<std::string> tail_;
};

} // namespace player
