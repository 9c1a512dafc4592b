// A won chapter whose class unlocks hero mode tells a player who has not
// unlocked it yet: the dialog, the game event "heromodeunlock", and the
// player's data saved with hero mode unlocked. Otherwise it moves on after a
// moment without a dialog.
#pragma once

#include "source/game/StateTemplates.h"
#include "source/game/VornhelmChapter.h"

namespace chapterstates {

class CheckHeroModeUnlockState : public LayoutState<VornhelmChapter::ChapterState> {
public:
    static constexpr const char* kLayout = "config/screens/heromodeunlocked.xml";

    const char* name() const override { return "CheckHeroModeUnlock"; }
    void enter() override;
    void onDone() override;
};

} // namespace chapterstates
