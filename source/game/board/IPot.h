// A slot of the board: its links to the neighbouring pots and to the nearest
// pots that can hold cells in each direction, its contents, its scene layers,
// its place on the grid, its spawn tags and its input. Pots, cells and the
// level reach one another through it; the pot kinds implement it.
#pragma once

#include "engine/Interface.h"
#include "source/game/board/Direction.h"
#include "source/game/board/PotSideIterator.h"

#include <string>
#include <vector>

class Gameboard;
class IHostPot;
class ILayeredSceneObject;
class INormalGameLevel;
class IPotContents;
class ITooltipFocus;
struct PotFloodQuery;

class IPot : public virtual engine::Interface {
public:
    virtual void setNeighbour(const Direction& side, IPot* pot) = 0;
    virtual void setNearestHostPot(const Direction& side, IPot* pot) = 0;
    virtual void setNearestHostPotBeyond(const Direction& side, IPot* pot) = 0;
    virtual IPot* getNeighbour(const Direction& side) = 0;
    virtual IPot* getNearestHostPot(const Direction& side) = 0;
    virtual IPot* getNearestHostPotBeyond(const Direction& side) = 0;
    // A reserved place; does nothing in every kind.
    virtual void reservedHook1(void*) {}
    virtual IPotContents* getContents() = 0;
    virtual void update(float seconds) = 0;
    virtual void refreshContents() = 0;
    // Side 0 (raw) up to the end; the end holds the none direction.
    virtual PotSideIterator sidesBegin() { return PotSideIterator(this, Direction::rawSide(0)); }
    virtual PotSideIterator sidesEnd() { return PotSideIterator(this, Direction::none); }
    virtual IHostPot* asHostPot() = 0;
    virtual ILayeredSceneObject* asLayeredSceneObject() = 0;
    virtual void setBoardPosition(int column, int row) = 0;
    virtual void getBoardPosition(int& column, int& row) = 0;
    virtual bool isSidePot() = 0;
    virtual bool isBlocker() = 0;
    virtual const std::vector<std::string>& getSpawnTags() = 0;
    virtual IPotContents* createInitialContents() = 0;
    // false: the left button, true: the right one.
    virtual void click(bool rightButton) = 0;
    virtual void mouseOver() = 0;
    virtual void mouseOut() = 0;
    virtual void mouseWheel(int notches) = 0;
    // A reserved place; does nothing in every kind.
    virtual void reservedHook2() {}
    virtual void popContents() = 0;
    virtual bool isSearchable() = 0;
    virtual bool visit(PotFloodQuery& query) = 0;
    virtual INormalGameLevel* getLevel() = 0;
    virtual void setBoard(Gameboard* board) = 0;
    virtual void finishSetup() = 0;
    virtual std::string getTooltipText() = 0;
    virtual ITooltipFocus* asTooltipFocus() = 0;
    virtual void showPoolLabel(bool show) = 0;
    virtual void showTagsLabel(bool show) = 0;
    virtual bool isSettled(int depth) = 0;

protected:
    ~IPot() = default;
};
