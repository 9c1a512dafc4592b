// A click frenzy under way: one star drains per interval (ten times faster
// in fast mode) and the frenzy ends when the meter is empty.
#pragma once

#include "source/game/hud/ClickFrenzyMeter.h"

class CFMActiveState : public ClickFrenzyMeter::ClickFrenzyMeterState {
public:
    void enter() override;
    void exit() override;
    void update(float seconds) override;
    const char* name() const override { return "Active"; }

    float getDrainTimer() const { return drainTimer; }

private:
    float drainTimer = 0.0f;
};
