// The click-frenzy meter while too few stars sit (or no normal level is in
// play): the normal slots show, the looks are dim, and the meter waits to
// become ready.
#pragma once

#include "source/game/hud/ClickFrenzyMeter.h"

class CFMNotReadyState : public ClickFrenzyMeter::ClickFrenzyMeterState {
public:
    void enter() override;
    void update(float seconds) override;
    const char* name() const override { return "NotReady"; }
};
