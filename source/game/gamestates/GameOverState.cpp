#include "source/game/gamestates/GameOverState.h"

#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/ITitleHost.h"
#include "source/game/gamestates/GameStateSupport.h"
#include "source/game/mode/GameMode.h"

namespace gamestates {

void GameOverState::enter()
{
    fader_ = new VornhelmGameMgr::BackgroundFader;
    posted_ = false;
    IVornhelmApp* app = getVornhelmApp();
    const bool highScore = app && app->isHighScore(app->getPendingHighScore().score);
    showLayout(highScore ? kHighScoreLayout : kNoHighScoreLayout, kCloseDelay, kFadeInSeconds, false, false,
               true);
    if (IVornhelmHud* hud = getOwner()->hud.get())
        hud->setTimerRunning(false);
    if (app)
        app->playSound("gameover", 1.0f, 1.0f);
}

void GameOverState::onAction(const std::string& action)
{
    if (action == "gameoverpost") {
        posted_ = true;
        if (IVornhelmApp* app = getVornhelmApp()) {
            const IVornhelmApp::PendingHighScore pending = app->getPendingHighScore();
            app->addHighScore(pending.userName, pending.score, pending.untimed);
        }
    }
    close();
}

void GameOverState::onDone()
{
    VornhelmGameMgr* manager = getOwner();
    // The game over restored the checkpoint of the lost chapter: the saved
    // game stays there, and the mode offers the chapter select next time.
    if (manager->gameMode)
        manager->gameMode->setAlwaysChapterSelect(true);
    manager->dropChapterSave();
    // Saved as the checkpoint left it: the meter still shows the stars of the
    // lost attempt, which must not replace the checkpoint's.
    manager->progress.save();
    if (ITitleHost* title = getTitleHost())
        title->resetToTitle(posted_);
}

void GameOverState::requestQuit()
{
    enterQuitConfirm(getOwner());
}

} // namespace gamestates
