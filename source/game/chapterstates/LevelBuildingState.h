// After a successful level that counted its coins, the chapter's building
// plays the tier the coins funded; the post-level layout follows when the
// tier is done. A chapter without a building goes on at once.
#pragma once

#include "engine/sigslot.h"
#include "source/game/VornhelmChapter.h"

namespace chapterstates {

class LevelBuildingState : public VornhelmChapter::ChapterState, public sigslot::HasSlots {
public:
    const char* name() const override { return "LevelBuilding"; }
    void enter() override;
    void exit() override;
    void update(float seconds) override;
    // Hurries the building.
    void skip() override;

private:
    void onTierDone();

    bool done_ = false;
};

} // namespace chapterstates
