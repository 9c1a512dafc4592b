// The state of a level's board in one line: its endpoints against the number
// it wants, the cells that hold it busy with their states, the unlock
// processors at work and the level timer with its freeze. The level logs it
// when it cannot go on; the computer player prints it when it gives up.
#pragma once

#include <string>

class GameLevel;

class LevelBoardReport {
public:
    // How long a board may stay busy before the log names it: a cell waits
    // for its unlock processor 30 s at the longest, and a network's rewards
    // take a few seconds.
    static constexpr float kBusyReported = 60.0f;

    // "endpoints 1 of 2: goldendpoint/(2,1); busy cells 1: normal/(0,1)
    // Reward; unlock processors 0; sun at 40 of 120 s, stopped, thawed".
    static std::string describe(GameLevel& level);
    // Logs "LEVEL COULD NOT GO ON (<why>): <describe>": the level cannot go
    // on by itself.
    static void logStandstill(GameLevel& level, const std::string& why);
    // The busy board's line, once its time reaches kBusyReported: busyFor
    // is the time it has been busy, up to and with this frame's dt; where
    // names the part of the level ("" in play, " after play").
    static void reportBusy(GameLevel& level, float busyFor, float dt, const char* where);
};
