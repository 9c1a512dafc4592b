// The engine under the game player: the headless engine with the platform
// layer's real surfaces (only the window, the display and the sound device
// are missing), the real store below VH_HOME, and a log that goes both to
// <home>/glimmerock.log and, line by line, to the player.
#pragma once

#include "tests/support/RealSurfaceEngine.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace player {

class PlayerEngine : public testsupport::RealSurfaceEngine {
public:
    explicit PlayerEngine(const std::string& logFile);
    ~PlayerEngine() override;

    void vlog(const char* format, va_list args) override VH_PRINTF(2, 0);

    // The complete lines logged since the last call, without their line ends.
    std::vector<std::string> takeNewLines();

private:
    std::mutex lock_;
    std::FILE* file_ = nullptr;
    std::string partial_;
    std::vector<std::string> lines_;
};

} // namespace player
