// The question before a game is ended from the in-game menu: "endgameyes"
// takes the menu and its music away and goes back to the title; any answer
// closes the question and returns to the state below.
#pragma once

#include "source/game/StateTemplates.h"
#include "source/game/VornhelmGameMgr.h"

namespace gamestates {

class EndGameConfirmState : public LayoutState<VornhelmGameMgr::OverlayState> {
public:
    static constexpr float kCloseDelay = 0.0001f;
    static constexpr float kFadeInSeconds = 0.5f;

    void enter() override;
    void onAction(const std::string& action) override;
    void onDone() override;
    void requestQuit() override;
    bool canPause() override { return false; }
    const char* name() const override { return "EndGameConfirm"; }
};

} // namespace gamestates
