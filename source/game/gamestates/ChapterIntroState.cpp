/*
 * Runs a chapter's start for the game manager. enter loads the chapter's pre-data on the calling
 * thread, starts the data load and loading screen, and puts the chapter's scene item under the
 * level container. In untimed games with intro pages, it slides to "sky" and adds those pages; at
 * the first level it also shows them in the journal. ready_ is set when there is no journal to
 * read or the journal closes; started_ guards the one-time finishLoading and slide to "land". The
 * arrival's regionChanged signal then moves the manager to play, and exit leaves all signals,
 * stops the music and starts the chapter.
 */
#include "source/game/gamestates/ChapterIntroState.h"

#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmMap.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/gamestates/GameStateSupport.h"
#include "source/game/mode/GameMode.h"
#include "source/tools/ISceneObject.h"
#include "source/tools/VornhelmScene.h"

#include <chrono>
#include <thread>

namespace gamestates {

void ChapterIntroState::enter()
{
    VornhelmGameMgr* manager = getOwner();
    manager->enableScoreMultipliers(true);
    IVornhelmChapter* chapter = manager->chapter.get();
    if (manager->gameMode && chapter) {
        manager->gameMode->setChapterDescription(chapter->getDescription());
        if (IVornhelmMap* worldMap = manager->gameMode->getMap())
            worldMap->markChapterShown(chapter->getName());
    }
    // Both flags reset, so a re-entered state waits again for the data and the journal.
    started_ = ready_ = false;
    if (!chapter)
        return;
    // The chapter's first data loads before anything is drawn.
    chapter->beginLoading();
    // Blocks the caller: each pass advances the chapter by 0.05 seconds and sleeps 100 ms, so a
    // pre-load needing ten updates takes about a second of wall time.
    while (!chapter->isPreDataLoaded()) {
        chapter->update(kLoadUpdateSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(kLoadSleepMilliseconds));
    }
    chapter->beginDataLoading();
    chapter->showLoadingScreen();
    if (ISceneObject* object = chapter->getSceneObject())
        if (manager->levelContainer)
            manager->levelContainer->addChild(object->getSceneItem());

    const int pages = chapter->getIntroJournalPageCount();
    const bool timed = manager->gameMode && manager->gameMode->isTimed();
    // Timed games and chapters without intro pages skip the sky slide and the journal; update then
    // starts the chapter as soon as its data is loaded.
    if (timed || pages == 0) {
        ready_ = true;
        return;
    }
    if (VornhelmScene* scene = gameScene())
        scene->slideToRegion(kSkySlideSeconds, "sky");
    VornhelmJournal* journal = manager->journal.get();
    // Only the first page is scrolled to on adding; with a null journal no page is added.
    for (int i = 0; i < pages && journal; ++i)
        journal->addPageByName(chapter->getIntroJournalPage(i), i == 0);
    // The journal's signals are joined only here. Otherwise the pages are added but not shown, and
    // the state is ready at once.
    if (journal && chapter->isAtFirstLevel()) {
        journal->closed.connect(this, &ChapterIntroState::onJournalClosed);
        journal->closeRequested.connect(this, &ChapterIntroState::onCloseRequested);
        journal->scrollUpRequested.connect(this, &ChapterIntroState::onScrollUp);
        journal->scrollDownRequested.connect(this, &ChapterIntroState::onScrollDown);
        journal->show();
    } else {
        ready_ = true;
    }
}

void ChapterIntroState::exit()
{
    disconnectJournal(getOwner(), this);
    if (VornhelmScene* scene = gameScene())
        scene->regionChanged.disconnect(this);
    if (IVornhelmApp* app = getVornhelmApp())
        app->stopMusic();
    if (IVornhelmChapter* chapter = getOwner()->chapter.get())
        chapter->startChapter();
}

void ChapterIntroState::suspend()
{
    setTakesInput(getOwner()->journal.get(), false);
}

void ChapterIntroState::resume()
{
    setTakesInput(getOwner()->journal.get(), true);
}

void ChapterIntroState::update(float seconds)
{
    VornhelmGameMgr* manager = getOwner();
    IVornhelmChapter* chapter = manager->chapter.get();
    if (!chapter)
        return;
    chapter->update(seconds);
    // Runs once: it waits for ready_ and the chapter's full data, and started_ then limits later
    // updates to the chapter's own update.
    if (started_ || !ready_ || !chapter->isDataLoaded())
        return;
    started_ = true;
    chapter->finishLoading();
    // A chapter at its end (a game stopped after its last level) slides to
    // the land too: its intro and outro dialogs stand there.
    if (VornhelmScene* scene = gameScene()) {
        scene->slideToRegion(kLandSlideSeconds, "land");
        // onRegionChanged leaves this signal first, so one arrival changes state once.
        scene->regionChanged.connect(this, &ChapterIntroState::onRegionChanged);
    } else {
        // Without a scene there is no slide to wait for, so play starts on this same update.
        manager->changeState(manager->playState.get());
    }
}

void ChapterIntroState::requestQuit()
{
    enterQuitConfirm(getOwner());
}

void ChapterIntroState::onCloseRequested()
{
    if (VornhelmJournal* journal = getOwner()->journal.get())
        journal->close();
}

void ChapterIntroState::onScrollUp()
{
    if (VornhelmJournal* journal = getOwner()->journal.get())
        journal->pageUp();
}

void ChapterIntroState::onScrollDown()
{
    if (VornhelmJournal* journal = getOwner()->journal.get())
        journal->pageDown();
}

// Any region change ends the intro, whatever the regions' names are.
void ChapterIntroState::onRegionChanged(const std::string&, const std::string&)
{
    if (VornhelmScene* scene = gameScene())
        scene->regionChanged.disconnect(this);
    VornhelmGameMgr* manager = getOwner();
    manager->changeState(manager->playState.get());
}

} // namespace gamestates
