// An unlock processor for tests: a counted object with settable preview,
// sparkle and reward answers, tick (done) and idle answers, that counts its
// cancels, records the level it is given, the cells it is offered (adopting
// them when told to) and the rewarded cells it is handed, and tallies the
// points it is given. A data class's slot can make it (it is a class
// instance).
#pragma once

#include "engine/Object.h"
#include "source/data/AbstractClassInstance.h"
#include "source/game/board/IUnlockProcessor.h"

#include <string>
#include <vector>

namespace testsupport {

class StubUnlockProcessor : public engine::Object, public AbstractClassInstance, public IUnlockProcessor {
public:
    bool update(float) override { return done; }
    void addNetwork(const PathSegmentList& path) override { networks.push_back(path); }
    void setLevel(INormalGameLevel* given) override { level = given; }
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
    bool allowsMidasEvents() override { return idle; }
    void addPoints(int added) override { points += added; }
    sigslot::signal0& getFinishedSignal() override { return finished; }
    std::string getPopSound() override { return {}; }
    void takeRewardedCell(IGameCell* cell) override { taken.push_back(cell); }
    std::string getStateName() const override { return "stub"; }

    std::string previewImageClass = "preview";
    std::string sparkleImageClass = "sparkle";
    std::string rewardColour = "gold";
    bool done = false;                 // the answer to update
    bool idle = true;                  // the answer to allowsMidasEvents
    INormalGameLevel* level = nullptr; // the last setLevel
    int cancels = 0;
    bool adopts = false;               // the answer to adoptCell
    std::vector<IGameCell*> adopted;   // every cell offered, in order
    int points = 0;                    // the tally of addPoints
    std::vector<IGameCell*> taken;     // every rewarded cell handed over
    std::vector<PathSegmentList> networks;  // every path handed in
    sigslot::signal0 finished;
};

} // namespace testsupport
