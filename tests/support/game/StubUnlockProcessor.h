// An unlock processor for tests: a counted object with settable preview,
// sparkle and reward answers that counts its cancels, records the cells it
// is offered (adopting them when told to) and the rewarded cells it is
// handed, and tallies the points it is given.
#pragma once

#include "engine/Object.h"
#include "source/game/board/IUnlockProcessor.h"

#include <string>
#include <vector>

namespace testsupport {

class StubUnlockProcessor : public engine::Object, public IUnlockProcessor {
public:
    bool update(float) override { return false; }
    void addNetwork(const PathSegmentList& path) override { networks.push_back(path); }
    void setLevel(INormalGameLevel*) override {}
    void cancel() override { ++cancels; }
    bool adoptCell(IGameCell*, IGameCell* cell) override
    {
        adopted.push_back(cell);
        return adopts;
    }
    std::string getPreviewImageClass() override { return previewImageClass; }
    std::string getSparkleImageClass() override { return sparkleImageClass; }
    std::string getRewardColour() override { return rewardColour; }
    bool isCollecting() override { return false; }
    bool allowsMidasEvents() override { return true; }
    void addPoints(int added) override { points += added; }
    sigslot::signal0& getFinishedSignal() override { return finished; }
    std::string getPopSound() override { return {}; }
    void takeRewardedCell(IGameCell* cell) override { taken.push_back(cell); }

    std::string previewImageClass = "preview";
    std::string sparkleImageClass = "sparkle";
    std::string rewardColour = "gold";
    int cancels = 0;
    bool adopts = false;               // the answer to adoptCell
    std::vector<IGameCell*> adopted;   // every cell offered, in order
    int points = 0;                    // the tally of addPoints
    std::vector<IGameCell*> taken;     // every rewarded cell handed over
    std::vector<PathSegmentList> networks;  // every path handed in
    sigslot::signal0 finished;
};

} // namespace testsupport
