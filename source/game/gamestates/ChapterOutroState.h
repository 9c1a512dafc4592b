// A won chapter's end: the chapter's outro pages in the journal, statistics
// screens among them counting one after the other (paging forward waits
// while one counts), then the next chapter on the world map, or the title
// after the last chapter.
#pragma once

#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "source/game/IGameStatsScreen.h"
#include "source/game/VornhelmGameMgr.h"

#include <deque>
#include <string>

namespace gamestates {

class ChapterOutroState : public VornhelmGameMgr::GameState, public sigslot::HasSlots {
public:
    static constexpr float kSkySlideSeconds = 1.0f;
    // A counting screen sped up by the player's close or page-down.
    static constexpr float kHurriedCountingSpeed = 10.0f;
    // The statistics screen's item that counts the whole game.
    static constexpr const char* kWholeGameStatScreen = "postchapter";

    void enter() override;
    void exit() override;
    void suspend() override;
    void resume() override;
    void update(float seconds) override;
    void requestQuit() override;
    bool canPause() override { return false; }
    const char* name() const override { return "ChapterOutro"; }

    IGameStatsScreen* getCurrentScreen() const { return current_.get(); }
    std::size_t getQueuedScreenCount() const { return queue_.size(); }

private:
    // A statistics screen from "__statscreen/<item>", set up and added as a
    // page; null after a report when the item makes none.
    RefPtr<IGameStatsScreen> makeStatScreen(const std::string& item, bool scrollNow);
    void hurryCurrentScreen();
    // Advances the chapter and goes to the world map (or the title after the
    // last chapter); once per entry.
    void finish();

    void onJournalOpened();
    void onJournalClosed() { finish(); }
    void onCloseRequested();
    void onScrollUp();
    void onScrollDown();

    bool done_ = false;
    bool pageForward_ = false;
    bool started_ = false;
    bool finished_ = false;
    RefPtr<IGameStatsScreen> current_;
    // The screens still to count after the current one.
    std::deque<RefPtr<IGameStatsScreen>> queue_;
};

} // namespace gamestates
