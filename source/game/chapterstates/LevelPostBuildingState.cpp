#include "source/game/chapterstates/LevelPostBuildingState.h"

#include "source/game/VornhelmGameMgr.h"
#include "source/game/building/VornhelmBuilding.h"
#include "source/game/chapterstates/ChapterStateSupport.h"

namespace chapterstates {

namespace {
constexpr float kPostLevelCloseDelay = 0.00001f;
}

void LevelPostBuildingState::enter()
{
    // The won level's end booked the score, but points still on their way
    // then (a time-bonus star that lands on a full meter) came in while the
    // building was funded: the record is written again with them, so that a
    // quit here does not lose them.
    if (getOwner()->lastLevelSucceeded)
        if (VornhelmGameMgr* manager = gameMgr())
            manager->saveProgressRecord();
    showLayout(getOwner()->postLevelLayout, kPostLevelCloseDelay, kLayoutFadeIn, false, false, false);
}

void LevelPostBuildingState::onDone()
{
    VornhelmChapter* chapter = getOwner();
    // The funded tier's closing pieces stand in their final form at once.
    if (VornhelmBuilding* building = chapter->getBuilding())
        if (const VornhelmBuildingTierClass* tier = building->getCurrentTier())
            building->startGroup(tier->postFinishComponents, VornhelmBuilding::kFinishTime);
    if (chapter->chapterFailed) {
        VornhelmGameMgr* manager = gameMgr();
        const int continues = manager ? manager->progress.continues : 0;
        chapter->changeState(continues < 1 ? chapter->chapterDoneState.get() : chapter->checkContinueState.get());
        return;
    }
    chapter->changeState(chapter->isCursorAtEnd() ? chapter->postChapterState.get()
                                                  : chapter->statuesThrowingCoinsState.get());
}

} // namespace chapterstates
