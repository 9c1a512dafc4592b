// The state of a level's board in one line: its endpoints against the number
// it wants, the cells that hold it busy with their states, the unlock
// processors at work and the level timer with its freeze. The level logs it
// when it cannot go on; the computer player prints it when it gives up.
#pragma once

#include <string>

class GameLevel;

class LevelBoardReport {
public:
    // "endpoints 1 of 2: goldendpoint/(2,1); busy cells 1: normal/(0,1)
    // Reward; unlock processors 0; sun at 40 of 120 s, stopped, thawed".
    static std::string describe(GameLevel& level);
};
