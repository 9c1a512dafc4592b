// One named image layer of a cell or a reward: a scene object that follows
// its host's turns, takes view modes and show conditions and decides by
// itself when it is shown. The layer stack creates the layers and fans the
// cell's calls out to them.
#pragma once

#include "engine/Interface.h"
#include "source/tools/ISceneObject.h"

#include <string>

class CellImageLayerDesc;
class CellImageLayerStack;
class IGameCell;

class ICellImageLayer : public virtual engine::Interface, public virtual ISceneObject {
public:
    // Angles in radians.
    virtual void beginRotation(float angle) = 0;
    virtual void setHostAngle(float angle) = 0;
    virtual void endRotation(float angle) = 0;
    virtual CellImageLayerDesc* getDesc() = 0;
    // True when the mode was taken.
    virtual bool setViewMode(std::string mode) = 0;
    // True when anything changed.
    virtual bool setCondition(std::string name, bool value) = 0;
    virtual void update(float seconds) = 0;
    // Whether the layer stays attached after a view-mode change.
    virtual bool isRetained() = 0;
    virtual void setHost(IGameCell* host) = 0;
    virtual void setVerbose(bool verbose) = 0;
    virtual void setStack(CellImageLayerStack* stack) = 0;

protected:
    ~ICellImageLayer() = default;
};
