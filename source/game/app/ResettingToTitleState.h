// The application's state between a game and the title: the camera slides
// back to the title's region; on arrival the game mode goes and the title
// state starts.
#pragma once

#include "source/game/StateTemplates.h"
#include "source/game/app/VornhelmApp.h"

class VornhelmApp::ResettingToTitleState : public RegionChangeState<VornhelmApp::AppState> {
public:
    static constexpr const char* kTitleRegion = "sky";

    void enter() override;
    void onRegionReached() override;
    const char* name() const override { return "ResettingToTitle"; }
};
