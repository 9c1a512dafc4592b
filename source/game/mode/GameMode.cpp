/*
 * Runs one game mode as a persisted object driven by a small state machine. The constructor
 * publishes the mode through getGameMode(), binds it to its persist root and restores its stored
 * values, registries and chapter map, then enters Init. start() moves Init on to CheckNewGame,
 * which goes to ChapterSelect, Play or Kill; Play restores or makes the game manager, and Kill
 * hands back to the title. Every setter writes the key, then seals it, inside a
 * PersistTransaction.
 */
#include "source/game/mode/GameMode.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/PersistKey.h"
#include "engine/PersistTransaction.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/RestorePersisted.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmMapClass.h"
#include "source/game/IBuildingCompRegistry.h"
#include "source/game/ITitleHost.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmMap.h"
#include "source/game/mode/BuildingCompRegistryFactory.h"
#include "source/game/worldpoints/WorldPointRegistry.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

namespace {

// Cleared by releaseGlobals and the destructor only while it still points at that mode, so
// dropping an older mode never clears a newer one.
GameMode* g_gameMode = nullptr;

// Value names under the mode's key: read in restoreParts and written by the setters below.
constexpr const char* kSavedGameValue = "gamemgrpersist";
constexpr const char* kDescriptionValue = "currchapdesc";
constexpr const char* kContinuingValue = "continuing";
constexpr const char* kLastChapterValue = "lastchapterplayed";
constexpr const char* kAlwaysSelectValue = "alwayschapsel";
constexpr const char* kClassNameValue = "classname";

// Passed to showLayout by CheckNewGameState::enter: the first delay for the question layout, the
// second for the empty layout that only waits.
constexpr float kAskCloseDelay = 0.001f;
constexpr float kNoAskCloseDelay = 0.01f;
constexpr float kAskFadeIn = 0.5f;

// Does nothing while there is no title host.
void popTitleScreen()
{
    if (ITitleHost* host = getTitleHost())
        host->popTitleScreen();
}

} // namespace

GameMode* getGameMode()
{
    return g_gameMode;
}

// --- states ------------------------------------------------------------------------------

void GameMode::InitState::start()
{
    // Init does nothing until the application calls start(), so the question only appears after
    // that call.
    owner->changeState(&owner->checkNewGameState);
}

void GameMode::CheckNewGameState::enter()
{
    GameMode* mode = owner;
    // The question is shown only when a saved game name is stored or the continuing flag is set.
    // next is preset to Kill, so an answer other than the two handled ones returns to the title.
    if (!mode->savedGame_.empty() || mode->continuing_) {
        next = &mode->killState;
        showLayout(kAskNewGameLayout, kAskCloseDelay, kAskFadeIn, true, false, true);
        // Without a screen the labels cannot be filled; next stays Kill.
        if (!screen)
            return;
        if (!mode->chapterDescription_.empty()) {
            if (TextItem* text = screen->findTextItem("chapternametext"))
                text->setString(mode->chapterDescription_);
        } else if (engine::Component* group = screen->findGroup("chapterprogresstextgroup")) {
            group->setMaskFlags(engine::Component::FLAG_VISIBLE);
        }
        return;
    }
    // Nothing to continue: the empty layout only delays, then the mode goes to Play if the chapter
    // select is skipped, else to ChapterSelect.
    next = mode->skipsChapterSelect() ? static_cast<GameModeState*>(&mode->playState) : &mode->chapterSelectState;
    showLayout("", kNoAskCloseDelay, kAskFadeIn, true, false, true);
}

void GameMode::CheckNewGameState::onAction(const std::string& action)
{
    GameMode* mode = owner;
    // Any action other than "newgame" or "continuegame" leaves next at Kill.
    next = &mode->killState;
    if (action == "newgame") {
        popTitleScreen();
        if (mode->skipsChapterSelect()) {
            // With no select to wait for, the save is forgotten at once, so Play finds an empty
            // saved name and makes a fresh game manager.
            mode->chosenChapter_.clear();
            mode->clearSavedGame();
            next = &mode->playState;
        } else {
            // The saved game stays until a chapter is picked.
            next = &mode->chapterSelectState;
        }
    } else if (action == "continuegame") {
        popTitleScreen();
        next = &mode->playState;
    }
    close();
}

void GameMode::CheckNewGameState::onDone()
{
    // Takes whatever next the enter or onAction step chose.
    owner->changeState(next);
}

void GameMode::ChapterSelectState::enter()
{
    // The state object is reused each time it is entered, so both flags are reset here.
    finished = false;
    titleRestored = false;
    popTitleScreen();
    IVornhelmMap* map = owner->map_.get();
    // Without a map the next update sees an empty chapter and heads to the title and then Kill.
    if (!map) {
        finished = true;
        return;
    }
    map->chapterSelected.connect(this, &ChapterSelectState::onChapterSelected);
    map->closed.connect(this, &ChapterSelectState::onMapClosed);
    map->open();
}

void GameMode::ChapterSelectState::exit()
{
    if (IVornhelmMap* map = owner->map_.get()) {
        map->chapterSelected.disconnect(this);
        map->closed.disconnect(this);
    }
}

// Picking and closing only set fields in the map's callbacks; the state change happens here, in
// the frame update.
void GameMode::ChapterSelectState::update(float)
{
    if (!finished)
        return;
    GameMode* mode = owner;
    IVornhelmMap* map = mode->map_.get();
    // Set even when no chapter comes back, so a later Play knows the map was shown.
    mode->chapterPicked_ = true;
    // The map's current chapter, not the value the chapterSelected slot stored, decides the
    // outcome.
    mode->chosenChapter_ = map ? map->currentChapter() : std::string();
    if (!mode->chosenChapter_.empty()) {
        mode->clearSavedGame();
        mode->changeState(&mode->playState);
        return;
    }
    // The title menu is restored once; the mode then waits until the map has faded to opacity 0
    // before Kill.
    if (!titleRestored) {
        titleRestored = true;
        if (ITitleHost* host = getTitleHost())
            host->showTitleMenu();
    }
    if (!map || map->getOpacity() <= 0.0f)
        mode->changeState(&mode->killState);
}

void GameMode::ChapterSelectState::onChapterSelected(const std::string& chapter)
{
    owner->chosenChapter_ = chapter;
}

void GameMode::ChapterSelectState::onMapClosed()
{
    // Disconnects at once, so nothing further is delivered from the map after it closes.
    exit();
    finished = true;
}

void GameMode::ModePlayState::enter()
{
    GameMode* mode = owner;
    popTitleScreen();
    // An empty saved name means any stored "currentgame" is stale: it is deleted and the values
    // reset before the restore below makes a new one.
    if (mode->savedGame_.empty())
        mode->clearSavedGame();
    // The game class of the default difficulty; empty when the mode has no data class.
    const std::string gameClass =
        mode->dataClass ? mode->dataClass->findGameClass(mode->dataClass->defaultDiffMode) : std::string();
    gameMgr = restorePersistedRefNamed<IVornhelmGameMgr, VornhelmGameMgrClass>(
        kPersistRootGameMode, IVornhelmGameMgr::kPersistedTypeName, kSavedGameId, gameClass);
    if (gameMgr) {
        // Records the manager's persisted name so the mode knows which saved game it runs.
        mode->savedGame_ = gameMgr->getPersistedName();
        gameMgr->start(mode);
        // A chapter is passed only if the map was actually shown; a chapter carried over from the
        // last one played is not.
        if (!mode->chosenChapter_.empty() && mode->chapterPicked_)
            gameMgr->selectStartChapter(mode->chosenChapter_);
        gameMgr->begin();
    }
    // Sealed whether or not a game manager came back.
    mode->seal();
}

void GameMode::ModePlayState::exit()
{
    gameMgr = nullptr;
}

void GameMode::ModePlayState::update(float seconds)
{
    if (gameMgr)
        gameMgr->update(seconds);
}

bool GameMode::ModePlayState::handleQuitRequest()
{
    if (gameMgr)
        gameMgr->requestQuit();
    // Returns true even without a manager, so no quit dialog opens while in Play.
    return true;
}

void GameMode::KillState::enter()
{
    if (ITitleHost* host = getTitleHost())
        host->resetToTitle(false);
}

// --- the mode -----------------------------------------------------------------------------

GameMode::GameMode(GameModeClass* modeClass, engine::PersistKey* key)
    : VornhelmPersistedClassInstance<GameModeClass>(key, modeClass), states_(this)
{
    // Set first, so the parts restored below can already reach this mode through getGameMode().
    g_gameMode = this;
    try {
        restoreParts(key);
    } catch (...) {
        // A fatal error while restoring: nothing may keep pointing at the
        // half-made mode.
        releaseGlobals();
        // Rethrows only after the global pointer and root 504 let go of the half-built mode.
        throw;
    }
}

void GameMode::restoreParts(engine::PersistKey* key)
{
    // Without a key every stored value keeps its default.
    if (key)
        name_ = key->getString(kClassNameValue, "");

    // The default factories go into the bottom data set before the registries below are restored
    // from it.
    if (RefPtr<DataSet> bottom = getDataSetStack().getBottom()) {
        BuildingCompRegistryFactory::addDefault(*bottom);
        WorldPointRegistryFactory::addDefault(*bottom);
    }
    // The root must be set before the restorePersistedRefNamed calls, which all look up
    // kPersistRootGameMode.
    setPersistRoot(kPersistRootGameMode, key);

    if (key) {
        savedGame_ = key->getString(kSavedGameValue, "");
        chapterDescription_ = key->getString(kDescriptionValue, "");
        continuing_ = key->getInt(kContinuingValue, 0) != 0;
    }

    worldPoints_ = WorldPointRegistry::restore();
    if (worldPoints_)
        worldPoints_->setAvailablePoints(availableWorldPoints());
    bestBuildings_ = restorePersistedRefNamed<IBuildingCompRegistry, BuildingCompRegistryFactory>(
        kPersistRootGameMode, IBuildingCompRegistry::kPersistedTypeName, kBestBuildingsId, kDefaultClass);
    if (bestBuildings_)
        bestBuildings_->setAddSurfaces(true);
    map_ = restorePersistedRefNamed<IVornhelmMap, VornhelmMapClass>(kPersistRootGameMode,
                                                                    IVornhelmMap::kPersistedTypeName, kMapId,
                                                                    kMapClass);
    if (map_)
        map_->setBuildingCompRegistry(bestBuildings_.get());

    // A remembered chapter is preselected on the map and as the chosen chapter, but chapterPicked_
    // stays false.
    lastChapterPlayed_ = key ? key->getString(kLastChapterValue, "") : std::string();
    if (!lastChapterPlayed_.empty()) {
        if (map_)
            map_->setCurrentChapter(lastChapterPlayed_);
        chosenChapter_ = lastChapterPlayed_;
    }
    // Writes the flag back and seals the key during construction.
    setAlwaysChapterSelect(key && key->getInt(kAlwaysSelectValue, 0) != 0);

    // The map item joins the scene only when the scene's "map" layer is a Container.
    if (map_ && map_->getMapItem()) {
        IVornhelmApp* app = getVornhelmApp();
        VornhelmScene* scene = app ? app->getScene() : nullptr;
        auto* layer = scene ? dynamic_cast<engine::Container*>(scene->getLayer("map")) : nullptr;
        if (layer)
            layer->addChild(map_->getMapItem());
    }
    // Init is entered last, once every part is in place.
    changeState(&initState);
}

int32_t GameMode::availableWorldPoints() const
{
    if (!dataClass)
        return 0;
    const std::string gameClass = dataClass->findGameClass(dataClass->defaultDiffMode);
    RefPtr<DataSet> top = getDataSetStack().getTop();
    if (gameClass.empty() || !top)
        return 0;
    // Looked up quietly: a mode whose game class is missing reports that
    // when the game starts.
    auto* managerClass =
        dynamic_cast<VornhelmGameMgrClass*>(top->findItem(dataItemKey<VornhelmGameMgrClass>(gameClass)));
    // For example, a missing data class, an empty game class, a missing top data set or a missing
    // manager item each give 0.
    return managerClass ? managerClass->totalWorldPointsAvailable : 0;
}

GameMode::~GameMode()
{
    if (g_gameMode == this)
        g_gameMode = nullptr;
    // The play state lets its game manager go.
    states_.changeState(nullptr);
    // Clears root 504 only if it still holds this mode's key.
    releaseGlobals();
    // The map's item leaves the scene with the mode.
    if (map_) {
        // Detaches the map item from whatever parent it has, not only from the map layer.
        engine::Component* item = map_->getMapItem();
        if (engine::Container* parent = item ? item->getParent() : nullptr)
            parent->removeChild(item);
    }
    map_ = nullptr;
    worldPoints_ = nullptr;
    bestBuildings_ = nullptr;
}

void GameMode::releaseGlobals()
{
    if (g_gameMode == this)
        g_gameMode = nullptr;
    // Compared first, so a root already claimed by another mode is left alone.
    if (PersistRootMap::instance().find(kPersistRootGameMode) == getPersistKey())
        setPersistRoot(kPersistRootGameMode, nullptr);
}

RefPtr<GameMode> GameMode::restore(const std::string& instanceId, const std::string& className)
{
    return restorePersistedRefAs<GameMode>(instanceId, className);
}

void GameMode::start()
{
    if (GameModeState* state = getCurrentState())
        state->start();
}

void GameMode::update(float seconds)
{
    // The map updates in every state, so its fade-out goes on while ChapterSelect polls its
    // opacity.
    if (map_)
        map_->update(seconds);
    if (GameModeState* state = getCurrentState())
        state->update(seconds);
}

bool GameMode::handleQuitRequest()
{
    GameModeState* state = getCurrentState();
    // No current state gives false.
    return state && state->handleQuitRequest();
}

GameMode::GameModeState* GameMode::getCurrentState() const
{
    return static_cast<GameModeState*>(states_.getCurrentState());
}

void GameMode::changeState(GameModeState* state)
{
    // Only entries into a non-null state are logged.
    if (state)
        if (VornhelmDebugManager* debug = getVornhelmDebugManager())
            debug->log("STATE gamemode %s: %s\n", name_.c_str(), state->name());
    states_.changeState(state);
}

// Each change of the mode's values lands with its seal in one commit: a kill
// between them would leave a key that fails its check, and the mode's saved
// game would be forgotten.
void GameMode::setAlwaysChapterSelect(bool always)
{
    engine::PersistTransaction transaction(getPersistKey());
    alwaysChapterSelect_ = always;
    writeFlag(kAlwaysSelectValue, always);
    seal();
    transaction.commit();
}

void GameMode::clearSavedGame()
{
    engine::PersistTransaction transaction(getPersistKey());
    // Deleting "currentgame" and emptying the values share one transaction, so they are committed
    // together.
    deletePersistedObject(kPersistRootGameMode, IVornhelmGameMgr::kPersistedTypeName, kSavedGameId);
    savedGame_.clear();
    writeString(kSavedGameValue, savedGame_);
    chapterDescription_.clear();
    writeString(kDescriptionValue, chapterDescription_);
    // Runs its own sealed transaction nested inside this one.
    setLastChapterPlayed("");
    continuing_ = false;
    writeFlag(kContinuingValue, false);
    seal();
    transaction.commit();
}

void GameMode::setChapterDescription(const std::string& text)
{
    engine::PersistTransaction transaction(getPersistKey());
    chapterDescription_ = text;
    writeString(kDescriptionValue, text);
    seal();
    transaction.commit();
}

void GameMode::saveContinuePoint(const std::string& chapter)
{
    engine::PersistTransaction transaction(getPersistKey());
    // The saved name is written again alongside the flag, so CheckNewGame offers to continue after
    // a restart.
    continuing_ = true;
    writeFlag(kContinuingValue, true);
    writeString(kSavedGameValue, savedGame_);
    seal();
    setLastChapterPlayed(chapter);
    transaction.commit();
}

void GameMode::setLastChapterPlayed(const std::string& chapter)
{
    engine::PersistTransaction transaction(getPersistKey());
    lastChapterPlayed_ = chapter;
    writeString(kLastChapterValue, chapter);
    seal();
    transaction.commit();
}

bool GameMode::skipsChapterSelect() const
{
    // For example, with the select not forced, one shown keypoint skips it and two show it; no map
    // also skips it.
    return !alwaysChapterSelect_ && (!map_ || map_->getShownKeypoints().size() < 2);
}

void GameMode::writeString(const char* name, const std::string& value)
{
    if (engine::PersistKey* key = getPersistKey())
        key->setString(name, value);
}

void GameMode::writeFlag(const char* name, bool value)
{
    // Booleans are stored as 1 or 0.
    if (engine::PersistKey* key = getPersistKey())
        key->setInt(name, value ? 1u : 0u);
}

void GameMode::seal()
{
    // Without a key, writeString, writeFlag and seal do nothing.
    if (engine::PersistKey* key = getPersistKey())
        key->seal();
}
