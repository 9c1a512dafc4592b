// The question before the program closes in the middle of a game, over
// whatever state is current: the level timer and the frenzy meter stop and a
// shown tooltip stops taking the mouse while it is up; "quityes" (or a second
// close request) ends the program, any other answer returns to the state
// below.
#pragma once

#include "source/game/StateTemplates.h"
#include "source/game/VornhelmGameMgr.h"

namespace gamestates {

class QuitConfirmState : public LayoutState<VornhelmGameMgr::OverlayState> {
public:
    static constexpr float kCloseDelay = 0.0001f;
    static constexpr float kFadeInSeconds = 0.5f;

    void enter() override;
    void onAction(const std::string& action) override;
    void onDone() override;
    void requestQuit() override;
    bool canPause() override { return false; }
    const char* name() const override { return "QuitConfirm"; }

private:
    void setTooltipInput(bool takes);
};

} // namespace gamestates
