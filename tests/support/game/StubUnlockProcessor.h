// An unlock processor for tests: a counted object with settable preview,
// sparkle and reward answers that counts its cancels and does nothing else.
#pragma once

#include "engine/Object.h"
#include "source/game/board/IUnlockProcessor.h"

#include <string>

namespace testsupport {

class StubUnlockProcessor : public engine::Object, public IUnlockProcessor {
public:
    bool update(float) override { return false; }
    void addNetwork(const PathSegmentList&) override {}
    void setLevel(INormalGameLevel*) override {}
    void cancel() override { ++cancels; }
    bool adoptCell(IGameCell*, IGameCell*) override { return false; }
    std::string getPreviewImageClass() override { return previewImageClass; }
    std::string getSparkleImageClass() override { return sparkleImageClass; }
    std::string getRewardColour() override { return rewardColour; }
    bool isCollecting() override { return false; }
    bool allowsMidasEvents() override { return true; }
    void addPoints(int) override {}
    sigslot::signal0& getFinishedSignal() override { return finished; }
    std::string getPopSound() override { return {}; }
    void takeRewardedCell(IGameCell*) override {}

    std::string previewImageClass = "preview";
    std::string sparkleImageClass = "sparkle";
    std::string rewardColour = "gold";
    int cancels = 0;
    sigslot::signal0 finished;
};

} // namespace testsupport
