/*
 * Runs the end of a won chapter. enter fills the journal with the chapter's outro pages and turns
 * each page named with the stat-screen prefix into a statistics screen; the first becomes current_
 * and the rest are queued in order. update moves to the next queued screen when the current one
 * finishes. It pages forward once a requested page-down is no longer held up by a counting screen.
 * After done_ is set, it closes the journal and finishes when no screen is left. finish advances
 * the chapter and goes to the map or the title, guarded by finished_; a journal close also
 * finishes at once.
 */
#include "source/game/gamestates/ChapterOutroState.h"

#include "engine/Container.h"
#include "engine/FatalError.h"
#include "source/data/DataAccess.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/ITitleHost.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/gamestates/GameStateSupport.h"
#include "source/game/mode/GameMode.h"
#include "source/tools/VornhelmScene.h"

#include <vector>

namespace gamestates {

namespace {

bool isStatScreenName(const std::string& name)
{
    // rfind from position 0 matches only at the start, so a name passes only when it begins with
    // the prefix, not when the prefix appears later in it.
    return name.rfind(VornhelmGameMgr::kStatScreenPrefix, 0) == 0;
}

} // namespace

void ChapterOutroState::enter()
{
    // All flags and screens reset, so each entry starts from no screens and no pending requests.
    done_ = pageForward_ = started_ = finished_ = false;
    current_ = nullptr;
    queue_.clear();
    VornhelmGameMgr* manager = getOwner();
    IVornhelmChapter* chapter = manager->chapter.get();
    const int pages = chapter ? chapter->getOutroJournalPageCount() : 0;
    VornhelmJournal* journal = manager->journal.get();
    // Without outro pages or a journal, the chapter advances at once with no sky slide.
    if (pages <= 0 || !journal) {
        finish();
        return;
    }
    // Timed games drop the journal's existing pages before the outro's pages are added.
    if (manager->gameMode && manager->gameMode->isTimed())
        journal->clearPages();
    if (VornhelmScene* scene = gameScene())
        scene->slideToRegion(kSkySlideSeconds, "sky");

    const std::size_t prefixLength = std::string(VornhelmGameMgr::kStatScreenPrefix).size();
    for (int i = 0; i < pages; ++i) {
        const std::string page = chapter->getOutroJournalPage(i);
        if (!isStatScreenName(page)) {
            journal->addPageByName(page, i == 0);
            continue;
        }
        // The item is the text after the prefix, and only page 0 scrolls into view on adding.
        RefPtr<IGameStatsScreen> screen = makeStatScreen(page.substr(prefixLength), i == 0);
        // An item that makes no screen is dropped, and its page is not added.
        if (!screen)
            continue;
        // Example: stat pages at positions 1 and 3 make the first current_ and queue the second.
        if (!current_)
            current_ = screen;
        else
            queue_.push_back(screen);
    }

    journal->opened.connect(this, &ChapterOutroState::onJournalOpened);
    journal->closed.connect(this, &ChapterOutroState::onJournalClosed);
    journal->closeRequested.connect(this, &ChapterOutroState::onCloseRequested);
    journal->scrollUpRequested.connect(this, &ChapterOutroState::onScrollUp);
    journal->scrollDownRequested.connect(this, &ChapterOutroState::onScrollDown);
    journal->show();
}

RefPtr<IGameStatsScreen> ChapterOutroState::makeStatScreen(const std::string& item, bool scrollNow)
{
    VornhelmGameMgr* manager = getOwner();
    RefPtr<IGameStatsScreen> screen = instantiateClassRefAs<IGameStatsScreen, GameStatsScreenClass>(item);
    if (!screen)
        return screen;
    // The whole-game item counts the manager's game statistics. Any other item counts the
    // chapter's statistics and is titled with the chapter's description.
    if (item == kWholeGameStatScreen) {
        screen->setStats(manager->gameStats.get());
    } else if (IVornhelmChapter* chapter = manager->chapter.get()) {
        screen->setStats(chapter->getStats());
        screen->setTitle(chapter->getDescription());
    }
    if (VornhelmJournal* journal = manager->journal.get())
        journal->addPage(screen->getPage(), scrollNow);
    return screen;
}

void ChapterOutroState::exit()
{
    disconnectJournal(getOwner(), this);
    VornhelmGameMgr* manager = getOwner();
    if (manager->levelContainer)
        manager->levelContainer->removeAllChildren();
    IVornhelmChapter* chapter = manager->chapter.get();
    VornhelmJournal* journal = manager->journal.get();
    if (chapter && journal) {
        // Statistics screens are made anew each time: only layout pages are
        // kept for the book's next opening.
        std::vector<std::string> names;
        // Example: intro pages A and B, with outro pages C and a stat page, save as A, B, C.
        const auto keep = [&names](const std::string& name) {
            if (!isStatScreenName(name))
                names.push_back(name);
        };
        for (int i = 0, n = chapter->getIntroJournalPageCount(); i < n; ++i)
            keep(chapter->getIntroJournalPage(i));
        for (int i = 0, n = chapter->getOutroJournalPageCount(); i < n; ++i)
            keep(chapter->getOutroJournalPage(i));
        journal->savePages(names);
    }
    current_ = nullptr;
    queue_.clear();
}

void ChapterOutroState::suspend()
{
    setTakesInput(getOwner()->journal.get(), false);
}

void ChapterOutroState::resume()
{
    setTakesInput(getOwner()->journal.get(), true);
}

void ChapterOutroState::update(float)
{
    if (finished_)
        return;
    // A finished or absent current screen is replaced by the queue's front; with the queue empty,
    // current_ stays null.
    if (!current_ || current_->isFinished()) {
        current_ = nullptr;
        if (!queue_.empty()) {
            current_ = queue_.front();
            queue_.pop_front();
            if (!current_)
                engine::fatalError("QUEUED STAT SCREEN IS NULL!");
        }
    }
    VornhelmJournal* journal = getOwner()->journal.get();
    const bool running = current_ && current_->isRunning();
    // A page-down asked for during counting is held in pageForward_ until the screen stops
    // running.
    if (pageForward_ && !running) {
        pageForward_ = false;
        if (journal)
            journal->pageDown();
    }
    if (!done_)
        return;
    // With done_ set, the journal closes only when no screen is left counting. A screen that is
    // not yet running has its page scrolled to once, guarded by started_.
    if (!current_ || current_->isFinished()) {
        if (journal)
            journal->close();
        finish();
    } else if (!running && !started_) {
        // A screen still waiting to count (or paused): bring its page up.
        started_ = true;
        if (journal)
            journal->scrollToPage(current_->getPage());
    }
}

void ChapterOutroState::requestQuit()
{
    enterQuitConfirm(getOwner());
}

void ChapterOutroState::hurryCurrentScreen()
{
    // Only a running screen is sped up, to a counting speed of 10.
    if (current_ && current_->isRunning())
        current_->setCountingSpeed(kHurriedCountingSpeed);
}

void ChapterOutroState::finish()
{
    // Both onJournalClosed and update reach here; the flag keeps the chapter from advancing twice
    // in one entry.
    if (finished_)
        return;
    finished_ = true;
    VornhelmGameMgr* manager = getOwner();
    if (VornhelmJournal* journal = manager->journal.get()) {
        journal->closed.disconnect(this);
        journal->opened.disconnect(this);
    }
    manager->advanceChapter();
    // After advancing, the end name means the last chapter is done: the game is completed and the
    // title is reset.
    if (manager->progress.currentChapter == VornhelmGameMgr::kEndName) {
        manager->completeGame();
        if (ITitleHost* title = getTitleHost())
            title->resetToTitle(true);
    } else {
        manager->changeState(manager->mapState.get());
    }
}

void ChapterOutroState::onJournalOpened()
{
    getOwner()->enableScoreMultipliers(false);
}

void ChapterOutroState::onCloseRequested()
{
    hurryCurrentScreen();
    // A close with screens still queued becomes a page-forward. With the queue empty, it marks the
    // outro done, so update closes the journal once the current screen finishes.
    done_ = queue_.empty();
    pageForward_ = !done_;
}

void ChapterOutroState::onScrollUp()
{
    if (VornhelmJournal* journal = getOwner()->journal.get())
        journal->pageUp();
}

void ChapterOutroState::onScrollDown()
{
    hurryCurrentScreen();
    // Paging down cancels a pending close.
    done_ = false;
    pageForward_ = true;
}

} // namespace gamestates
