/*
 * Waits for the meter to become ready. Entry shows the normal slot group, closes the frenzy
 * tooltip, turns fast mode off and selects the not-ready looks; each update moves to Ready as soon
 * as canBeReady holds.
 */
#include "source/game/hud/CFMNotReadyState.h"

#include "source/game/IVornhelmGameMgr.h"
#include "source/game/hud/CFMReadyState.h"

void CFMNotReadyState::enter()
{
    ClickFrenzyMeter* meter = getOwner();
    meter->showSlotGroups(false);
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->closeTooltips(ClickFrenzyMeter::kFrenzyTooltip);
    meter->fastMode = false;
    meter->selectLooks(ClickFrenzyMeter::kLookNotReady);
}

void CFMNotReadyState::update(float)
{
    ClickFrenzyMeter* meter = getOwner();
    if (meter->canBeReady())
        meter->changeState(meter->getReadyState());
}
