// A reward for tests: a counted scene object whose phases the test moves on
// (done preparing, finished giving) and which counts what it is told, so a
// cell's Reward state can be driven without reward classes.
#pragma once

#include "engine/Object.h"
#include "source/game/ICellReward.h"
#include "source/tools/SceneObjectMixin.h"

namespace testsupport {

class StubCellReward : public engine::Object, public ICellReward, public SceneObjectMixin {
public:
    void setExtra(bool isExtra) override { extra = isExtra; }
    bool isFinished() override { return finished; }
    void removeFromScene() override { ++removals; }
    bool update(float) override
    {
        ++updates;
        return finished;
    }
    void setCell(IGameCell* rewarded) override { cell = rewarded; }
    IGameCell* getCell() override { return cell; }
    void build() override { ++builds; }
    void start() override { ++starts; }
    void give() override
    {
        ++gives;
        if (finishOnGive)
            finished = true;
    }
    ISceneObject* asSceneObject() override { return this; }
    bool isDone() override { return done; }

    bool extra = false;
    bool finished = false;
    bool finishOnGive = true;   // giving finishes at once
    bool done = false;          // the answer to isDone
    IGameCell* cell = nullptr;
    int removals = 0;
    int updates = 0;
    int builds = 0;
    int starts = 0;
    int gives = 0;
};

} // namespace testsupport
