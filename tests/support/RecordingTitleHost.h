// A title host for tests: registered while it lives, it records the running
// game's calls ("pop", "show", "reset", "reset scores").
#pragma once

#include "source/game/ITitleHost.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

struct RecordingTitleHost : public ITitleHost {
    RecordingTitleHost() { setTitleHost(this); }
    ~RecordingTitleHost() { setTitleHost(nullptr); }
    RecordingTitleHost(const RecordingTitleHost&) = delete;
    RecordingTitleHost& operator=(const RecordingTitleHost&) = delete;

    void popTitleScreen() override { calls.push_back("pop"); }
    void showTitleMenu() override { calls.push_back("show"); }
    void resetToTitle(bool showHighScores) override { calls.push_back(showHighScores ? "reset scores" : "reset"); }
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    std::vector<std::string> calls;
};

} // namespace testsupport
