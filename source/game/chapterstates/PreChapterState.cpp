/*
 * Starts a chapter: its class's automatic statistics are booked, then its intro layout is shown
 * with the class's pre-chapter delay. After that the chapter goes to its first level, or straight
 * to the outro.
 */
#include "source/game/chapterstates/PreChapterState.h"

#include "source/game/VornhelmGameMgr.h"
#include "source/game/chapterstates/ChapterStateSupport.h"
#include "source/game/stats/GameStats.h"

namespace chapterstates {

void PreChapterState::enter()
{
    VornhelmChapter* chapter = getOwner();
    const VornhelmChapterClass* chapterClass = chapter->getDataClass();
    VornhelmGameMgr* manager = gameMgr();
    // Each stat goes to both the chapter's statistics and the game's; either target is skipped
    // when it is missing.
    for (const auto& [name, value] : chapterClass->autoStats) {
        if (chapter->stats)
            chapter->stats->updateStat(name, value);
        if (manager && manager->gameStats)
            manager->gameStats->updateStat(name, value);
    }
    showLayout(chapterClass->introLayout, chapterClass->preChapterDelay, kLayoutFadeIn, false, false, true);
}

void PreChapterState::onDone()
{
    VornhelmChapter* chapter = getOwner();
    // A cursor already at the end means no level is left, so the outro follows.
    chapter->changeState(chapter->isCursorAtEnd() ? chapter->postChapterState.get()
                                                  : chapter->statuesThrowingCoinsState.get());
}

} // namespace chapterstates
