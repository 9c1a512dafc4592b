// Runs the level at the cursor: makes and starts it, shows it under the HUD,
// passes it the frame, the clicks and the skip, and when it finishes books
// its outcome and moves on (building, post-level layout, outro or hero-mode
// check). A finish-now request ends the chapter at once.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/VornhelmChapter.h"
#include "source/game/IGameLevel.h"

namespace chapterstates {

class ChapterLevelPlayState : public VornhelmChapter::ChapterState {
public:
    const char* name() const override { return "LevelPlay"; }
    void enter() override;
    void exit() override;
    void update(float seconds) override;
    bool canShowTooltips() override;
    bool isBoardShown() override;
    void onMouseDown(const engine::Vector2<int>& point, int button) override;
    void onMouseWheel(const engine::Vector2<int>& point, int delta) override;
    void skip() override;

private:
    // A bonus level's statue and the game's count of completed bonus levels.
    void completeBonusLevel();
    void onLevelFinished();

    RefPtr<IGameLevel> level_;
};

} // namespace chapterstates
