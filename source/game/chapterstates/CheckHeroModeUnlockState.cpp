/*
 * Decides on entry whether a won chapter unlocks hero mode for the current user. Either way it
 * shows a layout with a short close delay, and onDone moves the chapter to its done state.
 */
#include "source/game/chapterstates/CheckHeroModeUnlockState.h"

#include "source/game/IVornhelmApp.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/chapterstates/ChapterStateSupport.h"
#include "source/game/users/VornhelmUserData.h"

namespace chapterstates {

namespace {
constexpr float kHeroUnlockCloseDelay = 0.05f;
}

void CheckHeroModeUnlockState::enter()
{
    VornhelmChapter* chapter = getOwner();
    IVornhelmApp* app = getVornhelmApp();
    VornhelmUserData* user = app ? app->getUserData() : nullptr;
    // Short-circuiting keeps isHeroModeUnlocked from being called on a null user.
    const bool unlocks = chapter->isSucceeded() && chapter->getDataClass()->unlockHeroMode && user &&
                         !user->isHeroModeUnlocked();
    if (!unlocks) {
        // No layout, but the same close delay, so both paths end in onDone.
        showLayout("", kHeroUnlockCloseDelay, kLayoutFadeIn, false, false, true);
        return;
    }
    showLayout(kLayout, kHeroUnlockCloseDelay, kLayoutFadeIn, false, false, true);
    if (VornhelmGameMgr* manager = gameMgr())
        manager->fireEvents("heromodeunlock", {0.0f, 0.0f}, 0, "");
    // Saved at once; since unlocking requires the flag to be unset, the dialog shows only once per
    // user.
    user->setHeroModeUnlocked(true);
    user->save();
}

void CheckHeroModeUnlockState::onDone()
{
    getOwner()->changeState(getOwner()->chapterDoneState.get());
}

} // namespace chapterstates
