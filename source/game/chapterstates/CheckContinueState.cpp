/*
 * Runs the continue dialog after a lost level. enter picks the dialog by whether the current score
 * is a high score, and onAction handles the one answer the dialog accepts. Giving up books the
 * score, abandons the game and resets to the title. Taking a continue spends one, rewinds the
 * score and closes the dialog, after which onDone sends the chapter back to the statue-coin state
 * to replay the level.
 */
#include "source/game/chapterstates/CheckContinueState.h"

#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/ITitleHost.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/chapterstates/ChapterStateSupport.h"
#include "source/game/users/VornhelmUserManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace chapterstates {

namespace {
constexpr float kContinueQuestionCloseDelay = 0.01f;
}

void CheckContinueState::enter()
{
    // Reset on every entry, so each showing of the dialog accepts exactly one answer.
    answered_ = false;
    IVornhelmApp* app = getVornhelmApp();
    VornhelmGameMgr* manager = gameMgr();
    const int score = manager ? manager->progress.score : 0;
    const bool highScore = app && app->isHighScore(score);
    showLayout(highScore ? kHighScoreLayout : kNoHighScoreLayout, kContinueQuestionCloseDelay, kLayoutFadeIn, false, false, true);
}

void CheckContinueState::onAction(const std::string& action)
{
    if (answered_)
        return;
    answered_ = true;
    // Only the exact string "no" gives up; any other action, including an unknown one, takes a
    // continue.
    if (action == "no") {
        giveUp();
        return;
    }
    // The continue is taken before close, so score and continues are already updated when the
    // dialog closes.
    takeContinue();
    close();
}

void CheckContinueState::giveUp()
{
    VornhelmGameMgr* manager = gameMgr();
    if (IVornhelmApp* app = getVornhelmApp()) {
        IVornhelmApp::PendingHighScore pending;
        pending.userName = getCurrentUserName();
        pending.score = manager ? manager->progress.score : 0;
        // Untimed when there is no manager or the game is not timed.
        pending.untimed = !(manager && manager->isTimedGame());
        app->setPendingHighScore(pending);
        app->addHighScore(pending.userName, pending.score, pending.untimed);
    }
    if (manager)
        manager->abandonGame();
    if (ITitleHost* title = getTitleHost())
        title->resetToTitle(true);
}

void CheckContinueState::takeContinue()
{
    VornhelmGameMgr* manager = gameMgr();
    // The coin scale is rebuilt even when no manager is found.
    if (IVornhelmHud* hud = gameHud())
        hud->rebuildCoinScale();
    if (!manager)
        return;
    manager->useContinue();
    if (IVornhelmHud* hud = gameHud())
        hud->showContinues(manager->progress.continues);
    const VornhelmChapter* chapter = getOwner();
    // The score goes back to the level's start plus the points booked late since then. For
    // example, a start score of 1200 with a late counter of 500 at level start and 650 now gives
    // 1350. The sum is clamped to INT_MAX before it is narrowed to int.
    const int64_t bookedSince = manager->getPointsBookedLate() - chapter->levelStartPointsBookedLate;
    manager->progress.score = static_cast<int>(std::min<int64_t>(chapter->levelStartScore + bookedSince, INT_MAX));
}

void CheckContinueState::onDone()
{
    VornhelmChapter* chapter = getOwner();
    // Clearing the flag keeps the replayed level's post-level step from treating it as lost.
    chapter->chapterFailed = false;
    chapter->changeState(chapter->statuesThrowingCoinsState.get());
}

} // namespace chapterstates
