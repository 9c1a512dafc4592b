// The game manager: its making, its scene and dataset, the game mode's calls
// and what the board and the level ask of it.
#include "source/game/VornhelmGameMgr.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "resources/CoinFlip.h"
#include "resources/SplatFactory.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/DataSetStack.h"
#include "source/data/ILoadingThread.h"
#include "source/data/IVornhelmDataSet.h"
#include "source/data/PersistRootMap.h"
#include "source/data/RestorePersisted.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/data/VornhelmMapClass.h"
#include "source/game/IBuildingCompRegistry.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/IVornhelmMap.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/VornhelmScoringEvent.h"
#include "source/game/VornhelmToolTip.h"
#include "source/game/app/VornhelmApp.h"
#include "source/game/checkpoint/GameCheckpoint.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"
#include "source/game/mode/BuildingCompRegistryFactory.h"
#include "source/game/mode/GameMode.h"
#include "source/game/stats/GameStats.h"
#include "source/game/users/VornhelmUserManager.h"
#include "source/game/worldpoints/WorldPointRegistry.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"
#include "ui/FadeOutTransition.h"
#include "ui/FadeTransition.h"
#include "ui/GenericScreen.h"
#include "source/game/options/VornhelmOptionScreen.h"
#include "ui/MenuStack.h"

#include <chrono>
#include <thread>

namespace {

// The states' library registered through setStatesMaker; the constructor calls it once per manager
// to fill the ten state members, and stops the game with a fatal error while it is null.
VornhelmGameMgr::StatesMaker g_statesMaker = nullptr;
// Set by the constructor once the maker check has passed; the destructor clears it only while it
// still points at that manager, so a newer manager stays published.
VornhelmGameMgr* g_runningGameMgr = nullptr;

// Ids and class names under which buildScene and start restore the building registry, map, journal
// and statistics beneath the game manager's persist root.
constexpr const char* kDefaultClass = "__default";
constexpr const char* kRegistryId = "local";
constexpr const char* kMapId = "ingamemap";
constexpr const char* kJournalId = "journal";
constexpr const char* kStatsId = "global";
constexpr const char* kStatsClass = "std";

// Pause between polls of loadDataset's wait loop, which blocks the caller until the dataset is
// pushed.
constexpr int kDatasetPollMs = 50;
constexpr float kMenuFadeInSeconds = 0.5f;
constexpr float kMenuFadeOutSeconds = 1.3f;

// Null when there is no app or the app is not a VornhelmApp.
VornhelmApp* vornhelmApp()
{
    return dynamic_cast<VornhelmApp*>(getVornhelmApp());
}

// Null without a scene, or when the named layer is not a container.
engine::Container* sceneLayer(const char* name)
{
    VornhelmScene* current = gameScene();
    return current ? dynamic_cast<engine::Container*>(current->getLayer(name)) : nullptr;
}

// A null component or a missing layer drops the add without any report.
void addToLayer(const char* name, engine::Component* component)
{
    if (!component)
        return;
    if (engine::Container* layer = sceneLayer(name))
        layer->addChild(component);
}

} // namespace

// --- construction ------------------------------------------------------------------------

void VornhelmGameMgr::setStatesMaker(StatesMaker maker)
{
    // Replaces any earlier maker; only managers constructed afterwards use it.
    g_statesMaker = maker;
}

VornhelmGameMgr* getRunningGameMgr()
{
    return g_runningGameMgr;
}

VornhelmGameMgr::VornhelmGameMgr(VornhelmGameMgrClass* managerClass, engine::PersistKey* key)
    : VornhelmPersistedClassInstance<VornhelmGameMgrClass>(key, managerClass),
      dataClass(managerClass),
      persistKey(key),
      progress(this)
{
    // Checked before the manager publishes itself, so that nothing is left
    // pointing at a manager that never finished.
    if (!g_statesMaker)
        engine::fatalError("GAMEMGR: NO STATES MAKER IS REGISTERED (registerGameStates)");
    // The record must know its key before loadProgress reads from it.
    progress.key = key;
    g_runningGameMgr = this;
    setVornhelmGameMgr(this);
    setPersistRoot(kPersistRootGameMgr, key);
    // The states exist from here on, because start enters gameInitState.
    g_statesMaker(*this);
    // Reading and then writing at once stores the defaults that load gives to absent values, so a
    // fresh key holds a full record.
    loadProgress();
    saveProgressRecord();
    registerCheckpointFactory(dataClass);
}

VornhelmGameMgr::~VornhelmGameMgr()
{
    // The tooltip goes before the layers that may hold it are emptied.
    shownTooltip = nullptr;
    if (g_runningGameMgr == this)
        g_runningGameMgr = nullptr;
    if (getVornhelmGameMgr() == this)
        setVornhelmGameMgr(nullptr);
    chapter = nullptr;
    hud = nullptr;
    splats = nullptr;
    map = nullptr;
    journal = nullptr;
    debugFlips.clear();
    tooltipQueue.clear();
    starGrows.clear();
    // Empties the six named layers; the scene itself outlives the manager.
    for (const char* name : {"underfx", "splats", "fx", "hud", "main", "map"})
        if (engine::Container* layer = sceneLayer(name))
            layer->removeAllChildren();
    // The scoring events still running go with the game they belong to.
    VornhelmScoringEvent::endAllRunning();
    // A newer game's key stays where it is.
    if (PersistRootMap::instance().find(kPersistRootGameMgr) == persistKey.get())
        setPersistRoot(kPersistRootGameMgr, nullptr);
    // Pops the dataset loadDataset pushed under the class's dataset name.
    if (dataClass && !dataClass->dataset.empty())
        getDataSetStack().removeByName(dataClass->dataset);
}

// --- the game mode's calls ---------------------------------------------------------------

void VornhelmGameMgr::start(GameMode* mode)
{
    // Order matters: input first, then the scene, then continue thresholds placed from the score
    // the constructor loaded, statistics, the blocking dataset load, and only then the initial
    // state.
    gameMode = mode;
    connectInput();
    buildScene();
    initContinueThresholds(progress.score);
    gameStats = restorePersistedRef<GameStats>(kPersistRootGameMgr, kStatsId, kStatsClass);
    loadDataset();
    changeState(gameInitState.get());
}

void VornhelmGameMgr::connectInput()
{
    if (VornhelmApp* app = vornhelmApp()) {
        // Popped screens are only reported when the app has a land stack.
        if (app->getLandStack())
            app->getLandStack()->screenRemoved.connect(this, &VornhelmGameMgr::onScreenPopped);
    }
    if (engine::Engine* engine = engine::getEngine()) {
        engine->keyUpSignal.connect(this, &VornhelmGameMgr::onKeyUp);
        engine->keyDownSignal.connect(this, &VornhelmGameMgr::onKeyDown);
        engine->leftDownSignal.connect(this, &VornhelmGameMgr::onLeftMouseDown);
        engine->rightDownSignal.connect(this, &VornhelmGameMgr::onRightMouseDown);
        engine->mouseMoveSignal.connect(this, &VornhelmGameMgr::onMouseMove);
        engine->wheelSignal.connect(this, &VornhelmGameMgr::onMouseWheel);
        // Minimise, maximise and restore all go to the same handler.
        engine->minimiseSignal.connect(this, &VornhelmGameMgr::onWindowRestored);
        engine->maximiseSignal.connect(this, &VornhelmGameMgr::onWindowRestored);
        engine->restoreSignal.connect(this, &VornhelmGameMgr::onWindowRestored);
    }
}

void VornhelmGameMgr::buildScene()
{
    IVornhelmApp* app = getVornhelmApp();
    Theme* theme = app ? app->getTheme() : nullptr;

    // Without a class the menu gets an empty layout name.
    menuScreen = new GenericScreen(dataClass ? dataClass->inGameMenuLayout : std::string(), theme);
    menuScreen->setTransitions(new FadeTransition(kMenuFadeInSeconds), new FadeOutTransition(kMenuFadeOutSeconds));
    menuScreen->actionSignal.connect(this, &VornhelmGameMgr::onMenuButton);

    levelContainer = new engine::Container;
    levelContainer->setName("Level Container");
    addToLayer("main", levelContainer.get());

    splats = new SplatFactory;
    splats->quiet = true;
    splats->setTheme(theme);
    if (dataClass)
        for (const std::string& file : dataClass->splatsFiles)
            splats->loadSplatFile(file);
    addToLayer("splats", splats.get());

    // The HUD, map and journal are only made when a class is bound; each later step checks for
    // null.
    if (dataClass)
        hud = instantiateClassRefAs<IVornhelmHud, VornhelmHUDClass>(dataClass->hudClass);
    if (hud) {
        hud->init();
        // The HUD starts with the continues from the stored record.
        hud->showContinues(progress.continues);
        addToLayer("hud", hud->getComponent());
    }

    // The registry is restored before the map so that the map can be handed it at once.
    buildingRegistry = restorePersistedRefNamed<IBuildingCompRegistry, BuildingCompRegistryFactory>(
        kPersistRootGameMgr, IBuildingCompRegistry::kPersistedTypeName, kRegistryId, kDefaultClass);
    if (dataClass)
        map = restorePersistedRefNamed<IVornhelmMap, VornhelmMapClass>(kPersistRootGameMgr,
                                                                      IVornhelmMap::kPersistedTypeName, kMapId,
                                                                      dataClass->mapClass);
    if (map) {
        map->setBuildingCompRegistry(buildingRegistry.get());
        addToLayer("map", map->getMapItem());
    }

    if (dataClass)
        journal = restorePersistedRef<VornhelmJournal>(kPersistRootGameMgr, kJournalId, dataClass->journalClass);
    if (journal)
        addToLayer("journal", journal.get());

    if (VornhelmApp* vornhelm = vornhelmApp())
        vornhelm->activated.connect(this, &VornhelmGameMgr::onFocusChanged);
}

// Blocks until the loader finishes: each 50 ms poll resumes a paused loader, takes and pushes the
// finished data set, or stops the game on a non-empty error text.
void VornhelmGameMgr::loadDataset()
{
    if (!dataClass || dataClass->dataset.empty())
        return;
    const std::string& name = dataClass->dataset;
    RefPtr<ILoadingThread> loader;
    {
        // A missing list is reported below, naming the game manager.
        DataErrorSuppression quiet;
        loader = createDataSetLoader(name);
    }
    if (!loader)
        engine::fatalError("CAN'T FIND DATASET \"%s\" FOR GAMEMGR", name.c_str());
    loader->start(0);
    for (;;) {
        if (loader->isPaused()) {
            loader->resume();
        } else if (loader->isDone()) {
            RefPtr<IVornhelmDataSet> set(loader->takeDataSet());
            // A finished loader without a data set pushes nothing but still ends the wait.
            if (set && set->getDataSet())
                getDataSetStack().push(set->getDataSet(), name);
            break;
        } else {
            // The error text names files and may hold anything: never a format.
            const std::string error = loader->errorText();
            if (!error.empty())
                engine::fatalError("%s", error.c_str());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kDatasetPollMs));
    }
}

// The first load drops unsaved in-memory changes before the chapter is set; the second makes
// memory match the record just written, stars included.
void VornhelmGameMgr::selectStartChapter(const std::string& name)
{
    chapterSelected = true;
    loadProgress();
    progress.currentChapter = name;
    if (gameMode)
        gameMode->setLastChapterPlayed(name);
    saveProgressRecord();
    loadProgress();
}

void VornhelmGameMgr::begin()
{
    if (GameState* state = getCurrentState())
        state->begin();
}

void VornhelmGameMgr::update(float seconds)
{
    // elapsed counts unscaled seconds, while everything below gets the scaled step: with timeScale
    // 2, a 0.1 s frame becomes 0.05 s.
    elapsed += seconds;
    const float step = seconds / timeScale;
    if (hud)
        hud->update(step);
    GameState* state = getCurrentState();
    // While focus is lost, a pause is requested on every frame in which the state allows it.
    if (focusLost && state && state->canPause())
        requestPause();
    if (map)
        map->update(step);
    // HUD quotes stay off while a tooltip is shown.
    if (hud)
        hud->setQuotesEnabled(!shownTooltip);
    updateTooltips(step);
    // Fetched again because the updates above may have changed the state.
    state = getCurrentState();
    IVornhelmApp* app = getVornhelmApp();
    // A menu already in the app's stacks is not opened a second time.
    const bool menuUp = app && menuScreen && app->isInMenuStacks(menuScreen.get());
    if (pauseRequested && !menuUp && state && state->canPause())
        openInGameMenu();
    // openInGameMenu may have entered another state, so the state is fetched once more before it
    // is updated.
    if ((state = getCurrentState()))
        state->update(step);
    updateDebugAutoPlay(step);
    updateStarGrows(step);
}

void VornhelmGameMgr::requestQuit()
{
    if (GameState* state = getCurrentState())
        state->requestQuit();
}

std::string VornhelmGameMgr::getPersistedName()
{
    // An empty name when the manager has no key.
    return persistKey ? persistKey->getName() : std::string();
}

void VornhelmGameMgr::notifyLevelState()
{
    if (GameState* state = getCurrentState())
        state->levelNotice();
}

// --- what the board and the level ask ---------------------------------------------------

IGameLevel* VornhelmGameMgr::currentLevel()
{
    // Null without a chapter, or while the chapter runs no level.
    return chapter ? chapter->getCurrentLevel() : nullptr;
}

IVornhelmHud* VornhelmGameMgr::getHud()
{
    return hud.get();
}

bool VornhelmGameMgr::isBoardCovered()
{
    GameState* state = getCurrentState();
    // Only a pause state covers the board; the map and the confirmation overlays do not count
    // unless they report themselves as pause states.
    return state && state->isPauseState();
}

bool VornhelmGameMgr::isPlayPaused()
{
    return isBoardCovered();
}

bool VornhelmGameMgr::overlayTakesClicks()
{
    // True for any overlay, whether pause, in-game map or one of the confirmations.
    return dynamic_cast<OverlayState*>(getCurrentState()) != nullptr;
}

bool VornhelmGameMgr::isTimedGame()
{
    // False without a game mode.
    return gameMode && gameMode->isTimed();
}
