// The end of a lost game: the game-over screen (with the name plate when the
// score reaches the high-score book) over an untinted backdrop, the
// game-over sound, then back to the title. The saved game stays at the start
// of the lost chapter; the next game of the mode offers the chapter select.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/StateTemplates.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/gamestates/BackgroundFader.h"

namespace gamestates {

class GameOverState : public LayoutState<VornhelmGameMgr::GameState> {
public:
    static constexpr const char* kHighScoreLayout = "config/screens/menus/gameover.xml";
    static constexpr const char* kNoHighScoreLayout = "config/screens/menus/gameovernohs.xml";
    static constexpr float kCloseDelay = 0.01f;
    static constexpr float kFadeInSeconds = 0.5f;

    void enter() override;
    void onAction(const std::string& action) override;
    void onDone() override;
    void requestQuit() override;
    bool canPause() override { return false; }
    const char* name() const override { return "GameOver"; }

    bool isPosted() const { return posted_; }

private:
    bool posted_ = false;
    RefPtr<VornhelmGameMgr::BackgroundFader> fader_;
};

} // namespace gamestates
