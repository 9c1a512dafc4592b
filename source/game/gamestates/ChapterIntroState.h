// A chapter's start: it loads the chapter behind its loading screen, shows
// the chapter's intro pages in the journal (opened only at the chapter's
// first level and in untimed games) and slides down to the land to play.
#pragma once

#include "engine/sigslot.h"
#include "source/game/VornhelmGameMgr.h"

#include <string>

namespace gamestates {

class ChapterIntroState : public VornhelmGameMgr::GameState, public sigslot::HasSlots {
public:
    static constexpr float kLoadUpdateSeconds = 0.05f;
    static constexpr int kLoadSleepMilliseconds = 100;
    static constexpr float kSkySlideSeconds = 1.5f;
    static constexpr float kLandSlideSeconds = 1.0f;

    void enter() override;
    void exit() override;
    void suspend() override;
    void resume() override;
    void update(float seconds) override;
    void requestQuit() override;
    bool canPause() override { return false; }
    const char* name() const override { return "ChapterIntro"; }

private:
    void onJournalClosed() { ready_ = true; }
    void onCloseRequested();
    void onScrollUp();
    void onScrollDown();
    void onRegionChanged(const std::string& to, const std::string& from);

    bool started_ = false;
    bool ready_ = false;
};

} // namespace gamestates
