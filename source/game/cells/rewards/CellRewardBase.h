// What a single reward and a reward sequence share: the cell they belong to,
// their layer set ("primary", or "extra" for a reward a cell got on top of
// its own), the flag of a finished giving phase, and their scene item.
#pragma once

#include "engine/Object.h"
#include "source/game/ICellReward.h"
#include "source/tools/SceneObjectMixin.h"

#include <string>

class CellRewardBase : public engine::Object, public ICellReward, public SceneObjectMixin {
public:
    CellRewardBase() = default;
    ~CellRewardBase() override = default;

    void setExtra(bool extra) override { isExtra_ = extra; }
    bool isFinished() override { return finished_; }
    void removeFromScene() override { SceneObjectMixin::removeFromScene(); }
    void setCell(IGameCell* cell) override { cell_ = cell; }
    IGameCell* getCell() override { return cell_; }
    ISceneObject* asSceneObject() override { return this; }

    const std::string& getLayerSetName() const;
    bool isExtra() const { return isExtra_; }

protected:
    bool isExtra_ = false;
    IGameCell* cell_ = nullptr;  // not counted
    bool finished_ = false;
};
