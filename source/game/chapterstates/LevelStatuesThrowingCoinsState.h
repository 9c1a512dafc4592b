// Before every normal level (a retried one too), the statues the building
// raised for bonus levels throw their coins onto the coin scale; the level
// starts once they are thrown and the scale has settled. Never before a
// bonus level or at the list's end.
#pragma once

#include "engine/sigslot.h"
#include "source/game/VornhelmChapter.h"

namespace chapterstates {

class LevelStatuesThrowingCoinsState : public VornhelmChapter::ChapterState, public sigslot::HasSlots {
public:
    const char* name() const override { return "LevelStatuesThrowingCoins"; }
    void enter() override;
    void exit() override;
    void update(float seconds) override;

private:
    void onStatuesDone();

    bool done_ = false;
};

} // namespace chapterstates
