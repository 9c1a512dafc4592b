#include "source/game/hud/CFMReadyState.h"

#include "source/game/hud/CFMIntroState.h"
#include "source/game/hud/CFMNotReadyState.h"

void CFMReadyState::enter()
{
    ClickFrenzyMeter* meter = getOwner();
    meter->showSlotGroups(false);
    meter->fireEvents(meter->getDataClass()->eventOnReady, meter->itemPosition("button_ready"));
    meter->fastMode = false;
    goRequested = false;
    meter->selectLooks(ClickFrenzyMeter::kLookReady);
    meter->tryShowTooltip();
}

void CFMReadyState::update(float)
{
    ClickFrenzyMeter* meter = getOwner();
    if (!meter->canBeReady())
        meter->changeState(meter->getNotReadyState());
    else if (meter->isBoardIdle() && goRequested)
        meter->changeState(meter->getIntroState());
}

// Any action of the meter's screen is the button's (the ready look is the
// only one that takes input).
void CFMReadyState::onAction(const std::string&)
{
    goRequested = true;
    getOwner()->selectButtonLook(ClickFrenzyMeter::kLookActive);
}
