// The world map opened from the in-game menu: the menu stops taking the
// mouse while the map is up, and the map's close returns to the state below.
#pragma once

#include "engine/sigslot.h"
#include "source/game/VornhelmGameMgr.h"

namespace gamestates {

class InGameMapState : public VornhelmGameMgr::OverlayState, public sigslot::HasSlots {
public:
    void enter() override;
    void exit() override;
    void suspend() override;
    void resume() override;
    void requestQuit() override;
    bool isPauseState() override { return true; }
    bool canPause() override { return false; }
    const char* name() const override { return "InGameMap"; }

private:
    void onMapClosed();
    void onMapClosing() {}
};

} // namespace gamestates
