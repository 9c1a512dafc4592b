/*
 * Builds a chapter's thirteen states, each owned by the chapter through a unique pointer, and
 * installs that builder with VornhelmChapter::setStatesMaker. makeChapterStates fills every state
 * member in one pass; registerChapterStates only passes its address on.
 */
#include "source/game/chapterstates/ChapterStates.h"

#include "source/game/VornhelmChapter.h"
#include "source/game/chapterstates/ChapterDoneState.h"
#include "source/game/chapterstates/CheckContinueState.h"
#include "source/game/chapterstates/CheckHeroModeUnlockState.h"
#include "source/game/chapterstates/InitialChapterState.h"
#include "source/game/chapterstates/LevelBuildingState.h"
#include "source/game/chapterstates/ChapterLevelPlayState.h"
#include "source/game/chapterstates/LevelPostBuildingState.h"
#include "source/game/chapterstates/LevelStatuesThrowingCoinsState.h"
#include "source/game/chapterstates/LevelWaitState.h"
#include "source/game/chapterstates/LoadingChapterDataState.h"
#include "source/game/chapterstates/LoadingChapterPreDataState.h"
#include "source/game/chapterstates/PostChapterState.h"
#include "source/game/chapterstates/PreChapterState.h"

#include <memory>

// Each member receives a new object, and assigning a unique_ptr destroys whatever state it held
// before, so calling this again on a chapter replaces its whole set.
void makeChapterStates(VornhelmChapter& chapter)
{
    using namespace chapterstates;
    chapter.initialState = std::make_unique<InitialChapterState>();
    // Pre-data loads first, then data, each on its own loader thread.
    chapter.loadingPreDataState = std::make_unique<LoadingChapterPreDataState>();
    chapter.loadingDataState = std::make_unique<LoadingChapterDataState>();
    chapter.preChapterState = std::make_unique<PreChapterState>();
    chapter.statuesThrowingCoinsState = std::make_unique<LevelStatuesThrowingCoinsState>();
    chapter.levelPlayState = std::make_unique<ChapterLevelPlayState>();
    chapter.levelBuildingState = std::make_unique<LevelBuildingState>();
    chapter.levelPostBuildingState = std::make_unique<LevelPostBuildingState>();
    chapter.checkContinueState = std::make_unique<CheckContinueState>();
    chapter.postChapterState = std::make_unique<PostChapterState>();
    chapter.checkHeroModeUnlockState = std::make_unique<CheckHeroModeUnlockState>();
    chapter.chapterDoneState = std::make_unique<ChapterDoneState>();
    chapter.levelWaitState = std::make_unique<LevelWaitState>();
}

void registerChapterStates()
{
    // A plain function pointer is passed, so a replacement maker must keep this signature taking a
    // VornhelmChapter reference.
    VornhelmChapter::setStatesMaker(&makeChapterStates);
}
