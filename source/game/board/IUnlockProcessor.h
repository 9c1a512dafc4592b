// The object that turns completed paths into rewards, as the level, the
// cells, the path segments and the reward actions see it.
#pragma once

#include "engine/Interface.h"
#include "engine/sigslot.h"
#include "source/game/board/PathWalk.h"

#include <string>

class IGameCell;
class INormalGameLevel;

class IUnlockProcessor : public virtual engine::Interface {
public:
    // True when the processor has nothing more to do.
    virtual bool update(float seconds) = 0;
    virtual void addNetwork(const PathSegmentList& path) = 0;
    virtual void setLevel(INormalGameLevel* level) = 0;
    virtual void cancel() = 0;
    virtual bool adoptCell(IGameCell* source, IGameCell* cell) = 0;
    virtual std::string getPreviewImageClass() = 0;
    virtual std::string getSparkleImageClass() = 0;
    virtual std::string getRewardColour() = 0;
    virtual bool isCollecting() = 0;
    virtual bool allowsMidasEvents() = 0;
    virtual void addPoints(int points) = 0;
    virtual sigslot::signal0& getFinishedSignal() = 0;
    virtual std::string getPopSound() = 0;
    virtual void takeRewardedCell(IGameCell* cell) = 0;
    // The name of the processor's state ("CollectingPaths", ...), for
    // reports of a board that cannot go on.
    virtual std::string getStateName() const = 0;

protected:
    ~IUnlockProcessor() = default;
};
