// A tooltip as the objects it points at see it: a counted object that the
// game manager hands to a tooltip focus, which keeps it and can close it from
// outside. The application shell's tooltip implements it.
#pragma once

#include "engine/Interface.h"

class IVornhelmTooltip : public virtual engine::Interface {
public:
    // Closes the tooltip from outside: it tells its focus to forget it and
    // forgets the focus.
    virtual void dismiss() = 0;

protected:
    ~IVornhelmTooltip() = default;
};
