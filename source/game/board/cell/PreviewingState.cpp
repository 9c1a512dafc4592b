/*
 * Shows a completed network's cell in its preview look and marks it pending on the level until a
 * sparkle or a click moves it on.
 */
#include "source/game/board/cell/PreviewingState.h"

#include "source/data/CellClass.h"
#include "source/game/board/IUnlockProcessor.h"
#include "source/game/INormalGameLevel.h"

void CBaseCell::PreviewingState::enter()
{
    CBaseCell* c = cell();
    IUnlockProcessor* processor = c->getUnlockProcessor();
    // The processor's colour wins over the cell's own; a colour "blue" gives the image state
    // "blue_preview".
    const std::string colour = processor ? processor->getRewardColour() : c->rewardColour_;
    c->previewImageState_ = colour + "_preview";
    c->imageDirty_ = true;
    c->onPreviewStart();
    if (INormalGameLevel* level = c->getLevel())
        level->setCellPending(c, true);
}

void CBaseCell::PreviewingState::exit()
{
    CBaseCell* c = cell();
    c->imageDirty_ = true;
    c->onPreviewEnd();
}

void CBaseCell::PreviewingState::sparkle()
{
    cell()->changeState("sparklewaiting");
}

void CBaseCell::PreviewingState::onClick(bool rightButton)
{
    CBaseCell* c = cell();
    if (c->dataClass->noRotate)
        return;
    // The turn may end the preview's hold on the cell: keep it alive.
    RefPtr<CBaseCell> keep = c->selfReference();
    if (GameCellState* rotating = c->changeState("rotate"))
        rotating->onClick(rightButton);
    // Sent after the state change, while keep still holds the cell.
    c->emitPathChanged();
}
