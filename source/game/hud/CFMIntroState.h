// The start of a click frenzy: everything is set up for it (music, cursor,
// looks, the level's frenzy state) and the meter waits for the first frenzy
// click before it starts draining.
#pragma once

#include "source/game/hud/ClickFrenzyMeter.h"

class CFMIntroState : public ClickFrenzyMeter::ClickFrenzyMeterState {
public:
    void enter() override;
    void exit() override;
    void update(float seconds) override;
    void onFrenzyClick() override { clicked = true; }
    const char* name() const override { return "Intro"; }

private:
    bool clicked = false;
};
