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
#include "source/game/VornhelmToolTip.h"
#include "source/game/app/VornhelmApp.h"
#include "source/game/checkpoint/GameCheckpoint.h"
#include "source/game/gamelevel/IGameLevel.h"
#include "source/game/gamelevel/INormalGameLevel.h"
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

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

VornhelmGameMgr::StatesMaker g_statesMaker = nullptr;
VornhelmGameMgr* g_runningGameMgr = nullptr;

constexpr const char* kBonusThingyExtraLifeTime = "bonusthingyextralifetime";
constexpr const char* kScore = "score";
constexpr const char* kContinues = "continues";
constexpr const char* kStars = "glimmerockstars";
constexpr const char* kCurrentChapter = "currentchapter";
constexpr const char* kCurrentBonusLevel = "currentbonuslevel";
constexpr const char* kBonusLevelChapterMark = "bonuslevelchaptermark";
constexpr const char* kChapterPersistName = "chapterpersistname";
constexpr const char* kCheckpoint = "checkpoint";

constexpr const char* kDefaultClass = "__default";
constexpr const char* kRegistryId = "local";
constexpr const char* kMapId = "ingamemap";
constexpr const char* kJournalId = "journal";
constexpr const char* kStatsId = "global";
constexpr const char* kStatsClass = "std";

// Where the initial state reports a game that has no chapter to start.
constexpr const char* kFirstChapterLocation = "source/game/VornhelmGameMgr";
constexpr unsigned int kFirstChapterLine = 349;

constexpr int kDatasetPollMs = 50;
constexpr float kMenuFadeInSeconds = 0.5f;
constexpr float kMenuFadeOutSeconds = 1.3f;
constexpr float kResumeSlideSeconds = 1.0f;
constexpr float kRestoredPauseSlideSeconds = 0.0001f;
constexpr float kRestoredUpdateSeconds = 0.1f;

const std::string& firstOf(const std::vector<std::string>& list)
{
    static const std::string none;
    return list.empty() ? none : list.front();
}

// The index of the first entry equal to the name; 0 when there is none.
std::size_t indexOf(const std::vector<std::string>& list, const std::string& name)
{
    const auto found = std::find(list.begin(), list.end(), name);
    return found == list.end() ? 0 : static_cast<std::size_t>(found - list.begin());
}

VornhelmApp* vornhelmApp()
{
    return dynamic_cast<VornhelmApp*>(getVornhelmApp());
}

engine::Container* sceneLayer(const char* name)
{
    VornhelmScene* current = gameScene();
    return current ? dynamic_cast<engine::Container*>(current->getLayer(name)) : nullptr;
}

void addToLayer(const char* name, engine::Component* component)
{
    if (!component)
        return;
    if (engine::Container* layer = sceneLayer(name))
        layer->addChild(component);
}

bool debugActionsOn()
{
    VornhelmDebugManager* debug = getVornhelmDebugManager();
    return debug && debug->ctrlDown && debug->debugActionsAllowed;
}

} // namespace

// --- GameProgress ------------------------------------------------------------------------

void GameProgress::load()
{
    if (!key)
        return;
    const VornhelmGameMgrClass* managerClass = owner ? owner->dataClass : nullptr;
    const std::string firstChapter = managerClass ? firstOf(managerClass->chapterProgression) : std::string();
    const std::string firstBonus = managerClass ? firstOf(managerClass->bonusLevelProgression) : std::string();
    bonusThingyExtraLifeTime = key->getFloat(kBonusThingyExtraLifeTime, 0.0f);
    score = key->getInt(kScore, 0);
    continues = key->getInt(kContinues, 1);
    stars = key->getInt(kStars, 0);
    currentChapter = key->getString(kCurrentChapter, firstChapter);
    currentBonusLevel = key->getString(kCurrentBonusLevel, firstBonus);
    bonusLevelChapterMark = key->getString(kBonusLevelChapterMark, firstBonus);
    chapterPersistName = key->getString(kChapterPersistName, "");
    checkpoint = key->getString(kCheckpoint, "");
}

void GameProgress::save()
{
    if (!key)
        return;
    key->setFloat(kBonusThingyExtraLifeTime, bonusThingyExtraLifeTime);
    key->setInt(kScore, score);
    key->setInt(kContinues, continues);
    key->setInt(kStars, stars);
    key->setString(kCurrentChapter, currentChapter);
    key->setString(kCurrentBonusLevel, currentBonusLevel);
    key->setString(kBonusLevelChapterMark, bonusLevelChapterMark);
    key->setString(kChapterPersistName, chapterPersistName);
    key->setString(kCheckpoint, checkpoint);
    key->seal();
    ++writeCount;
}

// --- construction ------------------------------------------------------------------------

void VornhelmGameMgr::setStatesMaker(StatesMaker maker)
{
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
    progress.key = key;
    g_runningGameMgr = this;
    setVornhelmGameMgr(this);
    setPersistRoot(kPersistRootGameMgr, key);
    if (g_statesMaker)
        g_statesMaker(*this);
    loadProgress();
    saveProgressRecord();
    registerCheckpointFactory(dataClass);
}

VornhelmGameMgr::~VornhelmGameMgr()
{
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
    for (const char* name : {"underfx", "splats", "fx", "hud", "main", "map"})
        if (engine::Container* layer = sceneLayer(name))
            layer->removeAllChildren();
    // A newer game's key stays where it is.
    if (PersistRootMap::instance().find(kPersistRootGameMgr) == persistKey.get())
        setPersistRoot(kPersistRootGameMgr, nullptr);
    if (dataClass && !dataClass->dataset.empty())
        getDataSetStack().removeByName(dataClass->dataset);
}

// --- the game mode's calls ---------------------------------------------------------------

void VornhelmGameMgr::start(GameMode* mode)
{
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
        if (app->landStack)
            app->landStack->screenRemoved.connect(this, &VornhelmGameMgr::onScreenPopped);
    }
    if (engine::Engine* engine = engine::getEngine()) {
        engine->keyUpSignal.connect(this, &VornhelmGameMgr::onKeyUp);
        engine->keyDownSignal.connect(this, &VornhelmGameMgr::onKeyDown);
        engine->leftDownSignal.connect(this, &VornhelmGameMgr::onLeftMouseDown);
        engine->rightDownSignal.connect(this, &VornhelmGameMgr::onRightMouseDown);
        engine->mouseMoveSignal.connect(this, &VornhelmGameMgr::onMouseMove);
        engine->wheelSignal.connect(this, &VornhelmGameMgr::onMouseWheel);
        engine->minimiseSignal.connect(this, &VornhelmGameMgr::onWindowRestored);
        engine->maximiseSignal.connect(this, &VornhelmGameMgr::onWindowRestored);
        engine->restoreSignal.connect(this, &VornhelmGameMgr::onWindowRestored);
    }
}

void VornhelmGameMgr::buildScene()
{
    IVornhelmApp* app = getVornhelmApp();
    Theme* theme = app ? app->getTheme() : nullptr;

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

    if (dataClass)
        hud = instantiateClassRefAs<IVornhelmHud, VornhelmHUDClass>(dataClass->hudClass);
    if (hud) {
        hud->init();
        hud->showContinues(progress.continues);
        addToLayer("hud", hud->getComponent());
    }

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
    elapsed += seconds;
    const float step = seconds / timeScale;
    if (hud)
        hud->update(step);
    GameState* state = getCurrentState();
    if (focusLost && state && state->canPause())
        requestPause();
    if (map)
        map->update(step);
    if (hud)
        hud->setQuotesEnabled(!shownTooltip);
    updateTooltips(step);
    state = getCurrentState();
    IVornhelmApp* app = getVornhelmApp();
    const bool menuUp = app && menuScreen && app->isInMenuStacks(menuScreen.get());
    if (pauseRequested && !menuUp && state && state->canPause())
        openInGameMenu();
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
    return chapter ? chapter->getCurrentLevel() : nullptr;
}

IVornhelmHud* VornhelmGameMgr::getHud()
{
    return hud.get();
}

bool VornhelmGameMgr::isBoardCovered()
{
    GameState* state = getCurrentState();
    return state && state->isPauseState();
}

bool VornhelmGameMgr::isPlayPaused()
{
    return isBoardCovered();
}

bool VornhelmGameMgr::overlayTakesClicks()
{
    return dynamic_cast<OverlayState*>(getCurrentState()) != nullptr;
}

bool VornhelmGameMgr::isTimedGame()
{
    return gameMode && gameMode->isTimed();
}

// --- progression -------------------------------------------------------------------------

void VornhelmGameMgr::loadProgress()
{
    progress.load();
    if (!dataClass)
        return;
    const std::vector<std::string>& chapters = dataClass->chapterProgression;
    // The stored chapter is made by its class name: only a chapter of the
    // progression (or the end mark) may be.
    if (progress.currentChapter != kEndName &&
        std::find(chapters.begin(), chapters.end(), progress.currentChapter) == chapters.end()) {
        if (VornhelmDebugManager* debug = getVornhelmDebugManager())
            debug->log("GAMEMGR: stored chapter \"%s\" is not in the progression; starting at \"%s\"\n",
                       progress.currentChapter.c_str(), firstOf(chapters).c_str());
        progress.currentChapter = firstOf(chapters);
    }
    chapterCursor = indexOf(chapters, progress.currentChapter);
    const std::vector<std::string>& bonus = dataClass->bonusLevelProgression;
    const auto found = std::find(bonus.begin(), bonus.end(), progress.currentBonusLevel);
    if (found != bonus.end())
        bonusCursor = static_cast<std::size_t>(found - bonus.begin());
    else
        bonusCursor = progress.currentBonusLevel == kEndName ? bonus.size() : 0;
}

void VornhelmGameMgr::takeStars()
{
    if (!hud)
        return;
    const int filled = hud->getFilledStars();
    if (filled >= 0)
        progress.stars = filled;
}

void VornhelmGameMgr::saveProgressRecord()
{
    takeStars();
    progress.save();
}

void VornhelmGameMgr::saveProgress()
{
    if (gameMode)
        if (WorldPointRegistry* points = gameMode->getWorldPoints())
            points->save();
    saveProgressRecord();
}

bool VornhelmGameMgr::loadChapter()
{
    if (progress.currentChapter == kEndName)
        return false;
    chapter = restorePersistedRefNamed<IVornhelmChapter, VornhelmChapterClass>(
        kPersistRootGameMgr, IVornhelmChapter::kPersistedTypeName, progress.chapterPersistName,
        progress.currentChapter);
    const bool isNew = progress.chapterPersistName.empty();
    progress.chapterPersistName = chapter ? chapter->getPersistName() : std::string();
    saveProgressRecord();
    if (chapter) {
        if (gameMode)
            if (IVornhelmMap* worldMap = gameMode->getMap())
                worldMap->markChapterShown(chapter->getName());
        if (map)
            map->setTargetKeypoint(chapter->getMapKeypoint());
        if (chapterSelected) {
            markChaptersBefore(progress.currentChapter);
            if (dataClass) {
                bonusCursor = indexOf(dataClass->bonusLevelProgression, chapter->getExplicitSelectBonusLevel());
                progress.currentBonusLevel = currentBonusLevelName();
            }
            chapterSelected = false;
        }
    }
    if (isNew && chapter)
        saveCheckpoint();
    return chapter;
}

void VornhelmGameMgr::loadFirstChapter()
{
    if (!loadChapter()) {
        chapterCursor = 0;
        progress.currentChapter = dataClass ? firstOf(dataClass->chapterProgression) : std::string();
        progress.chapterPersistName.clear();
        // Without a first chapter there is nothing to make.
        if (progress.currentChapter.empty() || !loadChapter())
            engine::reportFatalError(kFirstChapterLocation, kFirstChapterLine, engine::ERROR_ACTION_ALL,
                                     "CAN'T LOAD FIRST CHAPTER!");
    }
    if (gameMode && chapter)
        gameMode->setChapterDescription(chapter->getDescription());
}

void VornhelmGameMgr::advanceChapter()
{
    if (chapter && chapter->isSucceeded() && dataClass) {
        ++chapterCursor;
        const std::vector<std::string>& chapters = dataClass->chapterProgression;
        progress.currentChapter = chapterCursor < chapters.size() ? chapters[chapterCursor] : kEndName;
    }
    dropChapterSave();
    if (map)
        map->markCurrentKeypointShown();
    if (gameMode)
        if (IVornhelmMap* worldMap = gameMode->getMap())
            worldMap->markCurrentKeypointShown();
    saveProgressRecord();
}

void VornhelmGameMgr::advanceBonusLevel()
{
    const std::size_t count = dataClass ? dataClass->bonusLevelProgression.size() : 0;
    if (bonusCursor < count)
        ++bonusCursor;
    progress.currentBonusLevel = bonusCursor < count ? dataClass->bonusLevelProgression[bonusCursor] : kEndName;
    saveProgressRecord();
}

void VornhelmGameMgr::completeBonusLevel(const std::string& name)
{
    if (gameMode)
        if (IVornhelmMap* worldMap = gameMode->getMap())
            worldMap->addBonusLevel(name);
    if (map)
        map->addBonusLevel(name);
    advanceBonusLevel();
}

void VornhelmGameMgr::markChaptersBefore(const std::string& name)
{
    if (!dataClass || !map)
        return;
    IBuildingCompRegistry* best = gameMode ? gameMode->getBestBuildings() : nullptr;
    for (const std::string& entry : dataClass->chapterProgression) {
        if (entry == name)
            break;
        map->buildChapterWithRegistry(entry, best);
    }
    const std::string mark = chapter ? chapter->getExplicitSelectBonusLevel() : std::string();
    IVornhelmMap* worldMap = gameMode ? gameMode->getMap() : nullptr;
    const std::vector<std::string> reached = worldMap ? worldMap->getReachedBonusLevels() : std::vector<std::string>();
    for (const std::string& entry : dataClass->bonusLevelProgression) {
        if (entry == mark)
            break;
        if (std::find(reached.begin(), reached.end(), entry) != reached.end())
            map->addBonusLevel(entry);
    }
}

std::string VornhelmGameMgr::currentBonusLevelName() const
{
    if (!dataClass || bonusCursor >= dataClass->bonusLevelProgression.size())
        return {};
    return dataClass->bonusLevelProgression[bonusCursor];
}

void VornhelmGameMgr::useContinue()
{
    progress.continues = std::max(progress.continues - 1, 0);
    if (persistKey) {
        persistKey->setInt(kContinues, progress.continues);
        persistKey->seal();
    }
}

void VornhelmGameMgr::recordWorldPoints(const std::string& name, int value)
{
    WorldPointRegistry* points = gameMode ? gameMode->getWorldPoints() : nullptr;
    if (chapter && points)
        points->categories[chapter->getName()][name] = value;
}

bool VornhelmGameMgr::deletePersistedChapter(const std::string& name)
{
    return deletePersistedObject(kPersistRootGameMgr, IVornhelmChapter::kPersistedTypeName, name);
}

void VornhelmGameMgr::dropChapterSave()
{
    if (chapter)
        chapter->forgetSavedState();
    if (!progress.chapterPersistName.empty())
        deletePersistedChapter(progress.chapterPersistName);
    progress.chapterPersistName.clear();
}

// --- end of game --------------------------------------------------------------------------

namespace {

IVornhelmApp::PendingHighScore setPendingHighScore(GameMode* mode, int score)
{
    IVornhelmApp::PendingHighScore pending;
    pending.userName = getCurrentUserName();
    pending.score = score;
    pending.untimed = !(mode && mode->isTimed());
    if (IVornhelmApp* app = getVornhelmApp())
        app->setPendingHighScore(pending);
    return pending;
}

} // namespace

void VornhelmGameMgr::gameOver()
{
    setPendingHighScore(gameMode, progress.score);
    dropChapterSave();
    restoreCheckpoint();
    changeState(gameOverState.get());
}

void VornhelmGameMgr::completeGame()
{
    const IVornhelmApp::PendingHighScore pending = setPendingHighScore(gameMode, progress.score);
    if (IVornhelmApp* app = getVornhelmApp())
        app->addHighScore(pending.userName, pending.score, pending.untimed);
    if (gameMode) {
        gameMode->clearSavedGame();
        gameMode->setAlwaysChapterSelect(true);
    }
    dropChapterSave();
}

void VornhelmGameMgr::abandonGame()
{
    if (gameMode) {
        gameMode->clearSavedGame();
        gameMode->setAlwaysChapterSelect(true);
    }
    dropChapterSave();
}

// --- checkpoints --------------------------------------------------------------------------

void VornhelmGameMgr::saveCheckpoint()
{
    checkpoint = GameCheckpoint::restore();
    if (!checkpoint)
        return;
    progress.checkpoint = checkpoint->getPersistKey() ? checkpoint->getPersistKey()->getName() : std::string();
    checkpoint->score = progress.score;
    checkpoint->continues = progress.continues;
    checkpoint->currentChapter = progress.currentChapter;
    checkpoint->stars = progress.stars;
    checkpoint->currentBonusLevel = progress.currentBonusLevel;
    checkpoint->save();
    progress.save();
}

void VornhelmGameMgr::restoreCheckpoint()
{
    if (!checkpoint)
        checkpoint = GameCheckpoint::restore();
    if (!checkpoint)
        return;
    ++checkpointRestores;
    progress.score = checkpoint->score;
    initContinueThresholds(progress.score);
    progress.chapterPersistName.clear();
    progress.continues = checkpoint->continues;
    progress.currentChapter = checkpoint->currentChapter;
    progress.stars = checkpoint->stars;
    progress.currentBonusLevel = checkpoint->currentBonusLevel;
    progress.save();
    if (engine::PersistKey* key = checkpoint->getPersistKey())
        deletePersistedCheckpoint(key->getName());
    checkpoint = nullptr;
}

// --- screens and input ---------------------------------------------------------------------

void VornhelmGameMgr::pushScreen(GenericScreen* screen)
{
    if (!screen)
        return;
    holdPause(screen);
    if (IVornhelmApp* app = getVornhelmApp())
        app->pushScreen(screen, false, false, true);
    if (pushedScreen)
        pushedScreen->actionSignal.disconnect(this);
    pushedScreen = screen;
    screen->actionSignal.connect(this, &VornhelmGameMgr::onPushedScreenButton);
}

void VornhelmGameMgr::onPushedScreenButton(const std::string& action)
{
    if ((action == "closemodal" || action == "ok") && pushedScreen)
        if (IVornhelmApp* app = getVornhelmApp())
            app->requestPopScreen(pushedScreen.get());
}

void VornhelmGameMgr::onScreenPopped(GenericScreen* screen)
{
    if (!screen || screen != pushedScreen.get())
        return;
    screen->actionSignal.disconnect(this);
    releasePause(screen);
    pushedScreen = nullptr;
}

void VornhelmGameMgr::onLeftMouseDown(const engine::Vector2<int>& position)
{
    if (debugActionsOn())
        if (IVornhelmApp* app = getVornhelmApp())
            app->spawnEffectAt("bonusFx", {static_cast<float>(position.x), static_cast<float>(position.y)});
    if (GameState* state = getCurrentState())
        state->mouseDown(position.x, position.y, 0);
}

void VornhelmGameMgr::onRightMouseDown(const engine::Vector2<int>& position)
{
    if (GameState* state = getCurrentState())
        state->mouseDown(position.x, position.y, 1);
}

void VornhelmGameMgr::onMouseWheel(const engine::Vector2<int>& position, int delta)
{
    if (GameState* state = getCurrentState())
        state->mouseWheel(position.x, position.y, delta);
}

void VornhelmGameMgr::onMouseMove(const engine::Vector2<int>& position)
{
    if (IGameLevel* level = currentLevel())
        level->onMouseMove(position);
}

void VornhelmGameMgr::onKeyDown(int key)
{
    if (debugActionsOn()) {
        onDebugKeyDown(key);
        return;
    }
    if (key != kKeyEscape && key != kKeySpace)
        return;
    GameState* state = getCurrentState();
    if (!state || !state->isPauseState())
        requestPause();
}

void VornhelmGameMgr::onFocusChanged(bool focused)
{
    VornhelmDebugManager* debug = getVornhelmDebugManager();
    const bool debugAllowed = debug && debug->debugActionsAllowed;
    focusLost = !focused && dataClass && dataClass->autoPauseOnBlur && !debugAllowed;
}

void VornhelmGameMgr::onWindowRestored()
{
    if (VornhelmScene* current = gameScene())
        current->finishRegionTransition();
    IVornhelmApp* app = getVornhelmApp();
    const bool menuUp = app && menuScreen && app->isInMenuStacks(menuScreen.get());
    GameState* state = getCurrentState();
    if (menuUp || !state || !state->canPause())
        return;
    pauseSlideTime = kRestoredPauseSlideSeconds;
    requestPause();
    update(kRestoredUpdateSeconds);
}

// --- states, pause and the in-game menu ---------------------------------------------------

void VornhelmGameMgr::changeState(GameState* state)
{
    if (state)
        if (VornhelmDebugManager* debug = getVornhelmDebugManager())
            debug->log("STATE gamemgr: %s\n", state->name());
    stateMachine.changeState(state);
}

VornhelmGameMgr::GameState* VornhelmGameMgr::getCurrentState() const
{
    return static_cast<GameState*>(stateMachine.getCurrentState());
}

void VornhelmGameMgr::enterOverlay(OverlayState* overlay)
{
    GameState* parent = getCurrentState();
    if (!overlay || !parent)
        return;
    overlay->setParent(parent);
    parent->suspend();
    if (VornhelmDebugManager* debug = getVornhelmDebugManager())
        debug->log("STATE gamemgr: %s\n", overlay->name());
    stateMachine.enterOver(overlay);
}

void VornhelmGameMgr::returnFromOverlay(OverlayState* overlay)
{
    if (!overlay || getCurrentState() != overlay)
        return;
    GameState* parent = overlay->parent;
    overlay->exit();
    if (parent)
        if (VornhelmDebugManager* debug = getVornhelmDebugManager())
            debug->log("STATE gamemgr: %s\n", parent->name());
    stateMachine.returnTo(parent);
}

void VornhelmGameMgr::holdPause(const void* holder)
{
    if (!getCurrentState())
        return;
    // A dialog over the pause (the quit question) leaves the holder to the
    // pause below it: the pause is never entered twice.
    GameState* pause = activePauseState();
    if (!pause && pauseState) {
        enterOverlay(pauseState.get());
        pause = getCurrentState();
    }
    if (pause)
        pause->holdPause(holder);
}

void VornhelmGameMgr::releasePause(const void* holder)
{
    if (GameState* pause = activePauseState())
        pause->releasePause(holder);
}

VornhelmGameMgr::GameState* VornhelmGameMgr::activePauseState() const
{
    GameState* state = getCurrentState();
    while (state && !state->isPauseState()) {
        auto* overlay = dynamic_cast<OverlayState*>(state);
        state = overlay ? overlay->parent : nullptr;
    }
    return state;
}

void VornhelmGameMgr::requestPause()
{
    IVornhelmApp* app = getVornhelmApp();
    if (app && menuScreen && app->isInMenuStacks(menuScreen.get()))
        return;
    GameState* state = getCurrentState();
    if (!state || !state->canPause())
        return;
    pauseRequested = true;
}

void VornhelmGameMgr::openInGameMenu()
{
    focusLost = false;
    pauseRequested = false;
    holdPause(this);
    if (VornhelmScene* current = gameScene())
        current->slideToRegion(pauseSlideTime, "sky");
    pauseSlideTime = 1.0f;
    if (IVornhelmApp* app = getVornhelmApp())
        app->pushScreen(menuScreen.get(), true, false, true);
    if (IVornhelmApp* app = getVornhelmApp())
        app->pushMusic(dataClass ? dataClass->inGameMenuMusic : std::string());
    if (IGameLevel* level = currentLevel())
        if (INormalGameLevel* normal = level->asNormalLevel())
            normal->resetBoardBounds();
}

void VornhelmGameMgr::showInGameMap()
{
    if (getCurrentState() && inGameMapState)
        enterOverlay(inGameMapState.get());
}

void VornhelmGameMgr::resumeGame()
{
    VornhelmScene* current = gameScene();
    if (!current || current->getRegionDistance("sky") != 0.0f)
        return;
    if (IVornhelmApp* app = getVornhelmApp()) {
        app->requestPopScreen(menuScreen.get());
        app->popMusic();
    }
    current->slideToRegion(kResumeSlideSeconds, "land");
    releaseMenuPause();
}

void VornhelmGameMgr::releaseMenuPause()
{
    releasePause(this);
    if (IGameLevel* level = currentLevel())
        level->dropPendingMusic();
}

void VornhelmGameMgr::onMenuButton(const std::string& action)
{
    if (action == "optionsmenu") {
        VornhelmApp* app = vornhelmApp();
        if (app && app->optionScreen) {
            app->optionScreen->refreshControls();
            app->optionScreen->refreshFullScreen();
            app->pushScreen(app->optionScreen.get(), true, false, true);
        }
    } else if (action == "quitgame") {
        if (endGameConfirmState)
            enterOverlay(endGameConfirmState.get());
    } else if (action == "resumegame") {
        resumeGame();
    } else if (action == "showmap") {
        showInGameMap();
    }
}
