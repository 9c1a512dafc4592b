// What a pot holds, as the pot sees it: attaching and detaching, falling,
// input, updates, popping and fade switches. Every cell kind implements it.
#pragma once

#include "engine/Interface.h"
#include "source/game/board/Direction.h"
#include "source/game/board/IdentityTag.h"

class IGameCell;
class ILayeredSceneObject;
class IPot;

// Cells in identity order.
using GameCellSet = IdentitySet<IGameCell>;

class IPotContents : public virtual engine::Interface {
public:
    virtual bool isFixed() = 0;
    virtual void fall(const Direction& direction) = 0;
    virtual bool isFalling() = 0;
    virtual void attachToPot() = 0;
    virtual void detachFromPot() = 0;
    virtual void update(float seconds) = 0;
    virtual void updateImageState() = 0;
    virtual ILayeredSceneObject* asLayeredSceneObject() = 0;
    // false: the left button, true: the right one.
    virtual void click(bool rightButton) = 0;
    virtual void onMouseOver() = 0;
    virtual void onMouseOut() = 0;
    virtual void onMouseWheel(int notches) = 0;
    virtual IPot* getPot() = 0;
    virtual void setPot(IPot* pot) = 0;
    virtual IGameCell* asGameCell() = 0;
    virtual void pop() = 0;
    virtual void condemn() = 0;
    virtual void fadeSwitchFrom(IPotContents* old, float speed) = 0;
    virtual bool isFadeSwitching() = 0;
    virtual bool isLevelDoneSwitchComplete() = 0;
    virtual bool isSettled(int depth) = 0;
    virtual void collectNetworkCells(GameCellSet& cells) = 0;
    virtual bool isIdleAndAlone() = 0;
    virtual bool isMouseOver() = 0;

protected:
    ~IPotContents() = default;
};
