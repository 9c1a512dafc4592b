// The click-frenzy meter with enough stars: the button is lit and a click on
// it is kept until the board is idle, then the frenzy's intro begins.
#pragma once

#include "source/game/hud/ClickFrenzyMeter.h"

class CFMReadyState : public ClickFrenzyMeter::ClickFrenzyMeterState {
public:
    void enter() override;
    void update(float seconds) override;
    void onAction(const std::string& action) override;
    const char* name() const override { return "Ready"; }

    bool isGoRequested() const { return goRequested; }

private:
    bool goRequested = false;
};
