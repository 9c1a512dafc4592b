// VornhelmApp's title menu: the screens createScreens builds once the game's
// data are in, the title's operations and the handlers of its screens.

#include "source/game/app/VornhelmApp.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/PersistKey.h"
#include "music/BassMusicPlayer.h"
#include "source/data/DataAccess.h"
#include "source/data/RestorePersisted.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/app/AppPlayState.h"
#include "source/game/app/ResettingToTitleState.h"
#include "source/game/app/TitleState.h"
#include "source/game/mode/GameMode.h"
#include "source/game/options/VornhelmOptionScreen.h"
#include "source/game/options/VornhelmOptions.h"
#include "source/game/users/VornhelmUserManager.h"
#include "source/tools/VornhelmScene.h"
#include "ui/FadeTransition.h"
#include "ui/GenericScreen.h"
#include "source/tools/HighScoreScreen.h"
#include "ui/MenuStack.h"
#include "source/tools/MouseCursorMgr.h"
#include "ui/TextItem.h"

#include <algorithm>

namespace {

// Fade lengths in seconds. The title screen fades over one second, and the options screen and quit
// dialog over a quarter second.
constexpr float kTitleFadeSeconds = 1.0f;
constexpr float kDialogFadeSeconds = 0.25f;

// One fade that shows and hides the screen.
void giveFade(GenericScreen* screen, float seconds)
{
    // The same FadeTransition is passed as both the show and the hide transition, so both
    // directions last the given seconds.
    RefPtr<Transition> fade(new FadeTransition(seconds));
    screen->setTransitions(fade.get(), fade.get());
}

// A null screen or a layout without the named text item is skipped, so screens whose layout lacks
// "dbgbuild" or "revNumber" still load.
void setText(GenericScreen* screen, const char* item, const std::string& text)
{
    if (TextItem* found = screen ? screen->findTextItem(item) : nullptr)
        found->setString(text);
}

} // namespace

// Builds the title-side screens in a fixed order: window overlay, title, credits book, user
// manager, options, quit dialog and high-score book, and only then enters the title state. Later
// steps rely on earlier ones: refreshWindowButtons reads windowOverlay, and the title's components
// are looked up right after it is made.
void VornhelmApp::createScreens()
{
    Theme* theme = getTheme();
    setCursorCondition(this, "normal", true);

    windowOverlay = new GenericScreen(dataClass->windowOverLayout, theme);
    windowOverlay->setModal(true, false, true, false);
    windowOverlay->actionSignal.connect(this, &VornhelmApp::onWindowOverlayCommand);
    // The overlay goes into the scene's "windowoverlay" layer only if a scene exists and that
    // layer is a Container. Otherwise it is still built and wired but not attached.
    if (scene)
        if (auto* layer = dynamic_cast<engine::Container*>(scene->getLayer("windowoverlay")))
            layer->addChild(windowOverlay.get());
    // Needs windowOverlay set just above. It shows or hides the restore button for the engine's
    // forced full-screen state.
    refreshWindowButtons();

    titleScreen = new GenericScreen(dataClass->mainMenuLayout, theme);
    titleScreen->actionSignal.connect(this, &VornhelmApp::onTitleCommand);
    giveFade(titleScreen.get(), kTitleFadeSeconds);

    // The credits book is optional. If the class cannot be instantiated, no credits handlers are
    // wired.
    creditsBook = instantiateClassRefAs<VornhelmJournal>(kBookClass);
    if (creditsBook) {
        // The page's own "ok" closes the book as the book's does.
        if (GenericScreen* page = creditsBook->addPageByName(kCreditsPage, false))
            page->actionSignal.connect(this, &VornhelmApp::onCreditsCommand);
        // Both the page's signal and the book's reach onCreditsCommand, which pops the book on
        // "ok" or "closejournal".
        creditsBook->actionSignal.connect(this, &VornhelmApp::onCreditsCommand);
    }

    creditsButton = titleScreen->findComponent("creditsbtn");
    userNameText = titleScreen->findTextItem("currentUserName");

    // Without options, neither the cursor style nor the full-screen state is synced here.
    if (options) {
        if (cursorMgr)
            cursorMgr->setCustomCursorEnabled(options->isCustomCursorOn());
        syncFullScreen(options->isFullScreen());
    }
    setText(titleScreen.get(), "dbgbuild", formatVersionText());

    RefPtr<VornhelmUserManager> manager(new VornhelmUserManager);
    manager->init(dataClass->userSelectLayout, dataClass->userDeleteLayout, dataClass->userEntryLayout);
    setUserManager(manager.get());

    RefPtr<VornhelmOptionScreen> optionsMenu(new VornhelmOptionScreen);
    optionsMenu->loadLayout(dataClass->optionsMenuLayout, theme);
    setOptionScreen(optionsMenu.get());
    giveFade(optionsMenu.get(), kDialogFadeSeconds);
    optionsMenu->actionSignal.connect(this, &VornhelmApp::onOptionsCommand);
    setText(optionsMenu.get(), "revNumber", formatVersionText());

    musicPlayer = BassMusicPlayer::instance();
    if (options) {
        setSoundEnabled(options->isSoundOn());
        setMusicEnabled(options->isMusicOn());
        // The title music fades in.
        musicVolume_ = options->isMusicOn() ? 0.0f : 1.0f;
    }

    quitDialog = new GenericScreen(dataClass->quitConfirmDialog, theme);
    quitDialog->actionSignal.connect(this, &VornhelmApp::onQuitDialogCommand);
    giveFade(quitDialog.get(), kDialogFadeSeconds);

    highScoreBook = instantiateClassRefAs<VornhelmJournal>(kBookClass);
    // Each table is restored from the id stored under its key, and a table that cannot be restored
    // stays null.
    timedHighScores = restoreHighScores(kTimedTableValue, "timed");
    untimedHighScores = restoreHighScores(kUntimedTableValue, "untimed");
    // Sealing comes after both restores, because restoreHighScores may store the tables' names
    // through persistKey.
    if (persistKey)
        persistKey->seal();
    if (highScoreBook) {
        // The timed table joins once the player has hero mode (updateHeroModeButtons).
        if (untimedHighScores)
            highScoreBook->addPage(untimedHighScores.get(), false);
        highScoreBook->actionSignal.connect(this, &VornhelmApp::onHighScoresCommand);
    }

    // The state change comes last, after every screen it may push exists. The current version is
    // then saved to the options.
    changeState(titleState.get());
    rememberLastVersion();
    userManager->checkNoUsers();
}

// Looks up the stored id under idValue, using an empty id when there is no persist key, and
// restores a HighScoreScreen of className. A null result is returned without wiring. A restored
// table gets the close handler, and its own persist-key name is written back under idValue, so the
// next restore reads that name.
RefPtr<HighScoreScreen> VornhelmApp::restoreHighScores(const char* idValue, const char* className)
{
    const std::string id = persistKey ? persistKey->getString(idValue, "") : "";
    RefPtr<HighScoreScreen> table = restorePersistedRefAs<HighScoreScreen>(id, className);
    if (!table)
        return table;
    table->actionSignal.connect(this, &VornhelmApp::onHighScoresCommand);
    if (persistKey && table->getPersistKey())
        persistKey->setString(idValue, table->getPersistKey()->getName());
    return table;
}

void VornhelmApp::resetToTitle(bool showHighScores)
{
    // The flag is set before changeState, so it is already in place when the resetting state takes
    // over.
    showHighScoresOnTitle = showHighScores;
    changeState(resettingState.get());
}

void VornhelmApp::showTitleMenu()
{
    quitRequested = false;
    requestPopScreen(quitDialog.get());
    // The title is pushed only if it is not already in a menu stack, so repeated calls do not
    // stack it twice.
    if (titleScreen && !isInMenuStacks(titleScreen.get()))
        pushScreen(titleScreen.get(), true, false, true);
}

void VornhelmApp::popTitleScreen()
{
    requestPopScreen(titleScreen.get());
}

// Asks each popup to leave: options, high scores, user selection, credits and the quit dialog.
// quitRequested is cleared before the quit dialog is popped, as in showTitleMenu.
void VornhelmApp::closeTitlePopups()
{
    requestPopScreen(optionScreen.get());
    requestPopScreen(highScoreBook.get());
    if (userManager)
        requestPopScreen(userManager->getSelectScreen());
    requestPopScreen(creditsBook.get());
    quitRequested = false;
    requestPopScreen(quitDialog.get());
}

void VornhelmApp::openHighScores()
{
    if (!highScoreBook)
        return;
    // The largest scroll position stands on the last table: the timed one
    // after a hero game; the top is the untimed one.
    const int last = static_cast<int>(highScoreBook->getContentHeight() - highScoreBook->getViewHeight());
    // last is content height minus view height. For example, content 1500 and view 600 give 900.
    // Story mode then uses min(900, 0) = 0, and hero mode uses min(900, kHighScoreScrollCap). When
    // content is shorter than the view, last is negative and both modes use it.
    const float position = static_cast<float>(storyMode ? std::min(last, 0) : std::min(last, kHighScoreScrollCap));
    // Position and target are set to the same value so the book opens at rest on the chosen table.
    highScoreBook->setScrollPosition(position);
    highScoreBook->setScrollTarget(position);
    highScoreBook->scrollStep(kBookOpenStep);
    pushScreen(highScoreBook.get(), true, false, true);
}

void VornhelmApp::addTimedTableToBook()
{
    // The containsPage check keeps repeated calls from adding the timed table twice. Nothing
    // happens without both the book and the table.
    if (highScoreBook && timedHighScores && !highScoreBook->containsPage(timedHighScores.get()))
        highScoreBook->addPage(timedHighScores.get(), false);
}

void VornhelmApp::refreshWindowButtons()
{
    if (windowOverlay) {
        // Hidden while the window cannot leave full screen.
        const bool forced = engine_ && engine_->isFullScreenForced();
        engine::Component* restore =
            forced ? windowOverlay->hideElement("restore") : windowOverlay->showElement("restore");
        if (restore)
            restore->setInteractive(!forced);
    }
    if (optionScreen)
        optionScreen->refreshFullScreen();
}

void VornhelmApp::rememberLastVersion()
{
    if (!options)
        return;
    // The parsed version is saved at once, so it persists even if the title is never left
    // normally.
    options->setLastVersion(VornhelmOptions::parseVersion(dataClass->gameVersion));
    options->save();
}

void VornhelmApp::startGameMode(bool story)
{
    // Popups close even when no game can start.
    closeTitlePopups();
    if (!currentPlayer.getData()) {
        // A mode is kept under the player's key: nothing to start without one.
        if (engine_)
            engine_->debugPrint("TITLE: NO PLAYER TO START A GAME FOR\n");
        return;
    }
    // storyMode is set before the restore, so it keeps the new value even when the restore fails
    // and no game starts.
    storyMode = story;
    gameMode = story ? GameMode::restore(GameMode::kStoryInstanceId, "story")
                     : GameMode::restore(GameMode::kHeroInstanceId, "hero");
    if (!gameMode)
        return;
    // The game starts before the state change, so the play state begins with a running mode.
    gameMode->start();
    changeState(playState.get());
}

void VornhelmApp::pushTitlePopup(GenericScreen* screen)
{
    if (screen)
        pushScreen(screen, true, false, true);
}

void VornhelmApp::onTitleCommand(const std::string& action)
{
    // Every title command is ignored while a game mode exists.
    if (gameMode)
        return;
    if (action == "startheromode") {
        startGameMode(false);
    } else if (action == "startstorymode") {
        startGameMode(true);
    } else if (action == "optionsmenu") {
        closeTitlePopups();
        if (optionScreen) {
            // Controls and the full-screen toggle are refreshed before the push, so the screen
            // shows current settings.
            optionScreen->refreshControls();
            optionScreen->refreshFullScreen();
        }
        pushTitlePopup(optionScreen.get());
    } else if (action == "highscores") {
        closeTitlePopups();
        openHighScores();
    } else if (action == "credits") {
        closeTitlePopups();
        openCredits();
    } else if (action == "creditsdone") {
        requestPopScreen(creditsBook.get());
    } else if (action == "quit") {
        // "quit" goes through the current state's close handling instead of quitting directly.
        if (AppState* state = getCurrentState())
            state->onCloseRequested();
    } else if (action == "manageusers") {
        closeTitlePopups();
        pushTitlePopup(userManager ? userManager->getSelectScreen() : nullptr);
    }
}

void VornhelmApp::onWindowOverlayCommand(const std::string& action)
{
    if (action == "fsclose") {
        if (AppState* state = getCurrentState())
            state->onCloseRequested();
    } else if (action == "fsrestore") {
        // Leaves full screen first, then lets listeners on restoreSignal react.
        syncFullScreen(false);
        if (engine_)
            engine_->restoreSignal.emit();
    }
}

void VornhelmApp::onOptionsCommand(const std::string& action)
{
    if (action == "optionsDone")
        requestPopScreen(optionScreen.get());
}

void VornhelmApp::onCreditsCommand(const std::string& action)
{
    if (action == "ok" || action == "closejournal")
        requestPopScreen(creditsBook.get());
}

void VornhelmApp::onHighScoresCommand(const std::string& action)
{
    if (action == "ok" || action == "closejournal")
        requestPopScreen(highScoreBook.get());
}

void VornhelmApp::onQuitDialogCommand(const std::string& action)
{
    if (action == "quityes") {
        // The dialog stops taking input before quit(0), so a second click cannot act on it. Any
        // other action cancels: quitRequested is cleared and the dialog pops.
        if (quitDialog)
            quitDialog->setInteractive(false);
        if (engine_)
            engine_->quit(0);
        return;
    }
    quitRequested = false;
    requestPopScreen(quitDialog.get());
}
