// A reward a cell runs when its network unlocks, a frenzy or a pandora
// reaches it: a scene object in the cell's reward layer that prepares (the
// actions leading up to the payout) and then gives (the payout). A single
// reward and a sequence of rewards answer it alike.
#pragma once

#include "engine/Interface.h"

class IGameCell;
class ISceneObject;

class ICellReward : public virtual engine::Interface {
public:
    // Its image states use the layer set "extra" instead of "primary".
    virtual void setExtra(bool extra) = 0;
    // The giving phase has ended.
    virtual bool isFinished() = 0;
    virtual void removeFromScene() = 0;
    // One frame; answers isFinished afterwards.
    virtual bool update(float seconds) = 0;
    virtual void setCell(IGameCell* cell) = 0;
    virtual IGameCell* getCell() = 0;
    virtual void build() = 0;
    // Begins preparing.
    virtual void start() = 0;
    // Begins giving (at any time after start).
    virtual void give() = 0;
    virtual ISceneObject* asSceneObject() = 0;
    // Done preparing: ready to give.
    virtual bool isDone() = 0;

protected:
    ~ICellReward() = default;
};
