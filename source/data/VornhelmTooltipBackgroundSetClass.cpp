/*
 * Fills a tooltip background set from its element's attributes.
 */
#include "source/data/VornhelmTooltipBackgroundSetClass.h"

#include "engine/Params.h"

void VornhelmTooltipBackgroundSetClass::readAttributes(const engine::Params& attributes)
{
    // Every attribute falls back to a fixed default, not to the field's current value, so a second
    // read with an attribute missing resets that field to empty or to 0, 0.
    const engine::Vector2<float> origin(0.0f, 0.0f);
    upperLeftLayout = attributes.getString("upperleftlayout", "");
    upperRightLayout = attributes.getString("upperrightlayout", "");
    lowerLeftLayout = attributes.getString("lowerleftlayout", "");
    lowerRightLayout = attributes.getString("lowerrightlayout", "");
    upperLeftTargetPoint = attributes.getVector2f("upperlefttargetpoint", origin);
    upperRightTargetPoint = attributes.getVector2f("upperrighttargetpoint", origin);
    lowerLeftTargetPoint = attributes.getVector2f("lowerlefttargetpoint", origin);
    lowerRightTargetPoint = attributes.getVector2f("lowerrighttargetpoint", origin);
}
