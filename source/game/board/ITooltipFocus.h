// An object a tooltip can be shown at and that the tooltip reports back to:
// it keeps the tooltip, hears when it shows and when to forget it, tells
// where the tooltip goes and whether it can take one now.
#pragma once

#include "engine/Vector2.h"

class IVornhelmTooltip;

class ITooltipFocus {
public:
    // Keeps the tooltip (counted), releasing an earlier one.
    virtual void setTooltip(IVornhelmTooltip* tooltip) = 0;
    virtual void onTooltipShown(IVornhelmTooltip* tooltip) = 0;
    virtual void clearTooltip(IVornhelmTooltip* tooltip) = 0;
    // Writes the tooltip's anchor into the vector and returns it.
    virtual engine::Vector2<float>& getTooltipPosition(engine::Vector2<float>& out) = 0;
    virtual bool acceptsTooltip(IVornhelmTooltip* tooltip) = 0;

protected:
    ~ITooltipFocus() = default;
};
