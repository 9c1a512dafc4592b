/*
 * Keeps a resting cell settled: entering clears the preview and sparkle images, frees the image
 * stack and drops the level's pending mark; each update may start a fall, and a click hands over
 * to the rotate state.
 */
#include "source/game/board/cell/IdleState.h"

#include "source/data/CellClass.h"
#include "source/game/board/cell/RotatingState.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "source/game/INormalGameLevel.h"
#include "source/game/board/Direction.h"

void CBaseCell::IdleState::enter()
{
    CBaseCell* c = cell();
    c->settled_ = true;
    c->previewImageClass_.clear();
    c->sparkleImageClass_.clear();
    c->previewImageState_.clear();
    c->onEnterIdle();
    c->imageStack_->lockState(false);
    c->imageDirty_ = true;
    if (INormalGameLevel* level = c->getLevel()) {
        level->markBoardChanged(c->getDebugName() + " begin idle");
        level->setCellPending(c, false);
    }
}

void CBaseCell::IdleState::exit()
{
    cell()->onLeaveIdle();
}

void CBaseCell::IdleState::update(float)
{
    CBaseCell* c = cell();
    Direction direction = Direction::down;
    // The level may replace the default downward direction through the out parameter.
    if (INormalGameLevel* level = c->getLevel())
        level->getDefaultDirection(direction);
    if (c->canFallToward(direction) && !c->isFixed())
        c->fall(direction);
}

void CBaseCell::IdleState::onClick(bool rightButton)
{
    CBaseCell* c = cell();
    if (c->dataClass->noRotate)
        return;
    // The click is passed on so that it queues the turn's first side.
    if (GameCellState* rotating = c->changeState("rotate"))
        rotating->onClick(rightButton);
}
