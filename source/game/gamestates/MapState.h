// The world map between two chapters: it opens on the finished chapter's
// keypoint, reveals the new building once shown, then loads the next
// chapter; its close starts that chapter's intro.
#pragma once

#include "engine/sigslot.h"
#include "source/game/VornhelmGameMgr.h"

namespace gamestates {

class MapState : public VornhelmGameMgr::GameState, public sigslot::HasSlots {
public:
    void enter() override;
    void exit() override;
    void suspend() override;
    void resume() override;
    void requestQuit() override;
    bool canPause() override { return false; }
    const char* name() const override { return "Map"; }

private:
    void onMapShown();
    void onBuildingRevealed();
    void onMapClosed();
};

} // namespace gamestates
