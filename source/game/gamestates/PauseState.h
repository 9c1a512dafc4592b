// The pause over a running state (in-game menu, pushed screens, tooltips):
// the level timer stops, the frenzy meter sees a busy board and the paused
// signal goes out; it returns to its parent once no holder is left and the
// camera rests on the land again.
#pragma once

#include "source/game/VornhelmGameMgr.h"

#include <set>

namespace gamestates {

class PauseState : public VornhelmGameMgr::OverlayState {
public:
    void enter() override;
    void exit() override;
    void update(float seconds) override;
    void requestQuit() override;
    // Presses reach the state below; wheel turns are dropped.
    void mouseDown(int x, int y, int button) override;
    bool isPauseState() override { return true; }
    void holdPause(const void* holder) override { holders_.insert(holder); }
    void releasePause(const void* holder) override { holders_.erase(holder); }
    bool canPause() override { return true; }
    const char* name() const override { return "Pause"; }

    const std::set<const void*>& getHolders() const { return holders_; }

private:
    std::set<const void*> holders_;  // not counted
};

} // namespace gamestates
