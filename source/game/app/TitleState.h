// The application's state while the title menu is up: entering it shows the
// main menu with the title music (and the high-score book when a game just
// asked for it).
#pragma once

#include "source/game/app/VornhelmApp.h"

class VornhelmApp::TitleState : public VornhelmApp::AppState {
public:
    void enter() override;
    const char* name() const override { return "Title"; }
};
