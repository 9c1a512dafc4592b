/*
 * Runs one chapter of the game. It walks the data class's level progression with a cursor, makes
 * each level's instance, books each finished level's results together with the chapter's place
 * into the persisted store, and keeps the chapter's building on the scene's background layer. The
 * constructor needs a states maker registered beforehand through setStatesMaker; it loads the
 * saved place, restores the chapter's statistics, seeks the cursor, saves, lets the maker build
 * the states and enters the initial state. Most interface calls are passed on to the current
 * chapter state. Each update steps the building and the state, swaps the building for a still
 * snapshot while the building is idle and the board is shown, and shades the backdrop by the
 * building's darkness.
 */
#include "source/game/VornhelmChapter.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/Image.h"
#include "engine/PersistTransaction.h"
#include "engine/Surface.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameLevelClass.h"
#include "source/data/PersistRootMap.h"
#include "source/data/RestorePersisted.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IBuildingCompRegistry.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/building/VornhelmBuilding.h"
#include "source/game/IGameLevel.h"
#include "source/game/mode/GameMode.h"
#include "source/game/stats/GameStats.h"
#include "source/game/worldpoints/WorldPointRegistry.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"
#include "ui/GenericScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr const char* kStatsClass = "std";
// The stored building's instance id and type prefix under the game's key.
constexpr const char* kBuildingId = "building";
// The type name the building is stored under; forgetSavedState deletes the stored building by it
// and kBuildingId.
constexpr const char* kBuildingTypeName = "vornhelmbuilding";
constexpr const char* kSkyLayout = "config/screens/skybg.xml";
constexpr const char* kLoadingImage = "loadingimg";
// The snapshot of the idle building covers the whole screen.
constexpr int kSnapshotWidth = 800;
constexpr int kSnapshotHeight = 600;
// The side of the building's picture in the registries.
constexpr int kPictureSide = 175;
// The building's first update lays it out before it is first drawn.
constexpr float kFirstBuildingUpdate = 0.03f;

// A function-local static, so it is ready on first use whatever order static objects are built in;
// it is null until setStatesMaker runs.
VornhelmChapter::StatesMaker& statesMaker()
{
    static VornhelmChapter::StatesMaker maker = nullptr;
    return maker;
}

// The scene's layer of that name; null when the scene's class has none (the
// scene stops the program on an unknown name).
engine::Component* sceneLayer(const char* name)
{
    VornhelmScene* scene = gameScene();
    VornhelmSceneClass* sceneClass = scene ? scene->getDataClass() : nullptr;
    if (!sceneClass || !sceneClass->findLayer(name))
        return nullptr;
    return scene->getLayer(name);
}

// Also null when the layer exists but is not a container.
engine::Container* sceneContainer(const char* name)
{
    return dynamic_cast<engine::Container*>(sceneLayer(name));
}

GameMode* runningGameMode()
{
    VornhelmGameMgr* manager = getRunningGameMgr();
    return manager ? manager->gameMode : nullptr;
}

// A shared empty list, so levelList can return a reference even when the chapter has no data
// class.
const std::vector<std::string>& noLevels()
{
    static const std::vector<std::string> none;
    return none;
}

} // namespace

void VornhelmChapter::setStatesMaker(StatesMaker maker)
{
    statesMaker() = maker;
}

VornhelmChapter::VornhelmChapter(VornhelmChapterClass* chapterClass, engine::PersistKey* key)
    : VornhelmPersistedClassInstance<VornhelmChapterClass>(key, chapterClass)
{
    // Without a data class the instance is only marked invalid; nothing is loaded, stored or
    // entered.
    if (!chapterClass) {
        valid = false;
        return;
    }
    // Checked before anything is read or stored for the chapter.
    const StatesMaker maker = statesMaker();
    if (!maker)
        engine::fatalError("CHAPTER %s: NO STATES MAKER IS REGISTERED (registerChapterStates)", getName().c_str());
    const std::vector<std::string>& list = levelList();
    // The list's first entry, or an empty string when the list is empty, is passed to the load
    // along with the key.
    persist.load(key, list.empty() ? std::string() : list.front());
    stats = restorePersistedRef<GameStats>(kPersistRootGameMgr, getName(), kStatsClass);
    // The cursor is placed from the loaded place before the first save, so a new chapter is in the
    // store as soon as it is made.
    seekLevel(persist.currentLevel);
    saveProgress();
    // The maker builds the states on this chapter; changeState then enters whatever it left in
    // initialState.
    maker(*this);
    changeState(initialState.get());
}

VornhelmChapter::~VornhelmChapter()
{
    // Listeners to hostGone hear of the end before the level and building are dropped and the
    // chapter's data sets leave the stack.
    hostGone.emit();
    currentLevel = nullptr;
    if (building) {
        building->removeFromScene();
        building = nullptr;
    }
    // The chapter's data set and its pre data set are each taken off the stack by name; an empty
    // name is skipped.
    if (DataSetStack* stack = findDataSetStack()) {
        if (VornhelmChapterClass* chapterClass = getDataClass()) {
            if (!chapterClass->chapterDataSet.empty())
                stack->removeByName(chapterClass->chapterDataSet);
            if (!chapterClass->chapterPreDataSet.empty())
                stack->removeByName(chapterClass->chapterPreDataSet);
        }
    }
}

// --- the level list ------------------------------------------------------------------------

const std::vector<std::string>& VornhelmChapter::levelList() const
{
    VornhelmChapterClass* chapterClass = getDataClass();
    return chapterClass ? chapterClass->levelProgression : noLevels();
}

bool VornhelmChapter::isCursorAtEnd() const
{
    // Past the last entry the cursor equals the list's size, so an empty list is always at its
    // end.
    return cursor >= levelList().size();
}

bool VornhelmChapter::isCursorOnBonus() const
{
    return !isCursorAtEnd() && levelList()[cursor] == kBonusEntry;
}

std::string VornhelmChapter::getCursorEntry() const
{
    return isCursorAtEnd() ? std::string() : levelList()[cursor];
}

void VornhelmChapter::seekLevel(const std::string& saved)
{
    const std::vector<std::string>& list = levelList();
    bonusEntriesPassed = 0;
    cursor = list.size();
    if (!list.empty()) {
        const std::string bonusPrefix = kBonusEntry;
        // A saved place that begins with the bonus entry's text names a bonus entry by the number
        // after its slash, which counts the bonus entries before it. With no slash or no digits,
        // that number is 0.
        const bool bonusTarget = saved.compare(0, bonusPrefix.size(), bonusPrefix) == 0;
        long remaining = 0;
        if (bonusTarget) {
            const std::size_t slash = saved.find('/');
            if (slash != std::string::npos)
                remaining = std::strtol(saved.c_str() + slash + 1, nullptr, 10);
        }
        const std::string target = bonusTarget ? bonusPrefix : saved;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const bool bonus = list[i] == bonusPrefix;
            if (bonus)
                ++bonusEntriesPassed;
            if (list[i] != target)
                continue;
            // With the list A, B, bonus, C, bonus, D and a saved bonus place numbered 1, remaining
            // is 1. The first bonus entry only drops remaining to 0, so the second bonus entry
            // sets the cursor to 4, with bonusEntriesPassed at 2.
            if (!bonus || --remaining < 0) {
                cursor = i;
                break;
            }
        }
    }
    // A saved place the list does not hold restarts the chapter at its first entry; only kEndName
    // leaves the cursor past the end.
    if (isCursorAtEnd() && saved != kEndName) {
        bonusEntriesPassed = 0;
        cursor = 0;
    }
}

// Writes the new place in the form seekLevel reads. A bonus entry gets the count of earlier bonus
// entries after a slash, and that count then includes it. Going past the last entry, or calling
// with the cursor already at the end, writes kEndName.
void VornhelmChapter::advanceLevel()
{
    const std::vector<std::string>& list = levelList();
    if (cursor < list.size()) {
        ++cursor;
        if (cursor < list.size()) {
            if (list[cursor] != kBonusEntry) {
                persist.currentLevel = list[cursor];
            } else {
                persist.currentLevel = std::string(kBonusEntry) + "/" + std::to_string(bonusEntriesPassed);
                ++bonusEntriesPassed;
            }
            return;
        }
    }
    persist.currentLevel = kEndName;
}

IGameLevel* VornhelmChapter::createCurrentLevel()
{
    // Loops only to pass bonus entries when the game manager gives no bonus level name; each pass
    // advances and saves. The result is null only when the cursor reaches the end.
    while (!isCursorAtEnd()) {
        const std::string entry = levelList()[cursor];
        const bool bonus = entry == kBonusEntry;
        std::string key;
        DataSet* set = nullptr;
        if (bonus) {
            VornhelmGameMgr* manager = getRunningGameMgr();
            const std::string bonusName = manager ? manager->currentBonusLevelName() : std::string();
            if (bonusName.empty()) {
                // The game's bonus levels are used up: the entry is passed.
                advanceLevel();
                saveProgress();
                continue;
            }
            key = dataItemKey<BonusLevelClass>(bonusName);
        } else {
            key = dataItemKey<GameLevelClass>(entry);
            set = getDataClass()->privateLevels.get();
        }
        // A normal level is looked up in the chapter's private level data set, a bonus level with
        // a null set.
        AbstractClassInstance* made = instantiateClass(set, key, nullptr);
        IGameLevel* level = made ? dynamic_cast<IGameLevel*>(made) : nullptr;
        // The instance must match the entry: a bonus entry needs a bonus level, any other entry a
        // normal level. A mismatch is deleted and reported, and any failure to make a level then
        // stops the program.
        if (level && (bonus ? level->asBonusLevel() == nullptr : !level->isNormalLevel()))
            level = nullptr;
        if (made && !level) {
            delete made;
            reportInstanceCastFailed(key);
        }
        if (!level)
            engine::fatalError("CANNOT MAKE LEVEL \"%s\" IN CHAPTER %s", entry.c_str(), getName().c_str());
        return level;
    }
    return nullptr;
}

void VornhelmChapter::finishLevel()
{
    // The level's end lands in the store whole (the place, the game's
    // progress, the building, the continue point) or not at all: a game
    // killed halfway would resume the won level with its points booked.
    engine::PersistTransaction transaction(getPersistKey());
    advanceLevel();
    std::string tier;
    std::string rank;
    std::string pointsName;
    int points = 0;
    if (currentLevel)
        currentLevel->getBuildingFunding(tier, rank, pointsName, points);
    // A named, non-zero amount replaces any earlier amount buffered under that name instead of
    // adding to it.
    if (!pointsName.empty() && points != 0)
        setBufferedWorldPoints(pointsName, points);
    if (building)
        building->commitTier(tier, rank);
    // The buffered points are summed and weighed against the chapter's best only at the chapter's
    // end or after finishChapterNow.
    if (isCursorAtEnd() || finishNowRequested) {
        int64_t sum = 0;
        for (const auto& [name, value] : persist.bufferedWorldPoints)
            sum += value;
        // The sum is taken in 64 bits and clamped to int's range, so many large entries cannot
        // wrap.
        const int total = static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                               std::numeric_limits<int32_t>::max()));
        VornhelmGameMgr* manager = getRunningGameMgr();
        GameMode* mode = runningGameMode();
        WorldPointRegistry* registry = mode ? mode->getWorldPoints() : nullptr;
        const int best = registry ? registry->getCategoryPoints(getName()) : 0;
        // The buffered points are recorded and cleared only when the total reaches the registry's
        // best for this chapter; a lower total stays buffered. Without a registry the best is 0.
        // The building's picture is recorded with the total either way.
        if (total >= best) {
            if (manager)
                for (const auto& [name, value] : persist.bufferedWorldPoints)
                    manager->recordWorldPoints(name, value);
            persist.bufferedWorldPoints.clear();
            if (registry)
                registry->save();
        }
        registerBuildingComponent(tier, rank, total);
    }
    saveProgress();
    if (GameMode* mode = runningGameMode())
        mode->saveContinuePoint(getName());
    transaction.commit();
}

void VornhelmChapter::saveProgress()
{
    // One commit: the game's progress and the chapter's place always agree
    // in the store.
    engine::PersistTransaction transaction(getPersistKey());
    VornhelmGameMgr* manager = getRunningGameMgr();
    if (manager)
        manager->saveProgress();
    persist.save(getPersistKey());
    if (stats)
        stats->save();
    if (manager && manager->gameStats)
        manager->gameStats->save();
    transaction.commit();
}

// --- states ----------------------------------------------------------------------------------

void VornhelmChapter::changeState(ChapterState* state)
{
    if (state)
        if (VornhelmDebugManager* debug = getVornhelmDebugManager())
            debug->log("STATE chapter %s: %s\n", getName().c_str(), state->name());
    stateMachine.changeState(state);
}

VornhelmChapter::ChapterState* VornhelmChapter::getCurrentState() const
{
    return static_cast<ChapterState*>(stateMachine.getCurrentState());
}

// --- IVornhelmChapter ------------------------------------------------------------------------

std::string VornhelmChapter::getCurrentLevelName()
{
    if (isCursorAtEnd())
        return {};
    if (!isCursorOnBonus())
        return levelList()[cursor];
    VornhelmGameMgr* manager = getRunningGameMgr();
    return manager ? manager->currentBonusLevelName() : std::string();
}

void VornhelmChapter::beginLoading()
{
    if (ChapterState* state = getCurrentState())
        state->beginLoading();
}

bool VornhelmChapter::isPreDataLoaded()
{
    ChapterState* state = getCurrentState();
    // Without a state, both loading checks and isDone report true, while canShowTooltips reports
    // false.
    return state ? state->isPreDataLoaded() : true;
}

void VornhelmChapter::showLoadingScreen()
{
    VornhelmChapterClass* chapterClass = getDataClass();
    IVornhelmApp* app = getVornhelmApp();
    // An empty intro background layout shows nothing on the sky layer, but the intro music is
    // still set.
    if (!chapterClass->introBackgroundLayout.empty()) {
        RefPtr<GenericScreen> screen(new GenericScreen(chapterClass->introBackgroundLayout,
                                                       app ? app->getTheme() : nullptr));
        loadingImage = screen->findComponent(kLoadingImage, false);
        if (engine::Container* sky = sceneContainer("skybg"))
            sky->addChild(screen.get());
    }
    if (app)
        app->setMusic(chapterClass->introMusic);
}

int VornhelmChapter::getIntroJournalPageCount()
{
    return static_cast<int>(getDataClass()->introJournalPages.size());
}

std::string VornhelmChapter::getIntroJournalPage(int index)
{
    const std::vector<std::string>& pages = getDataClass()->introJournalPages;
    // An index out of range gives an empty page.
    return index >= 0 && static_cast<std::size_t>(index) < pages.size() ? pages[static_cast<std::size_t>(index)]
                                                                        : std::string();
}

void VornhelmChapter::beginDataLoading()
{
    if (ChapterState* state = getCurrentState())
        state->beginDataLoading();
}

bool VornhelmChapter::isDataLoaded()
{
    ChapterState* state = getCurrentState();
    return state ? state->isDataLoaded() : true;
}

void VornhelmChapter::finishLoading()
{
    // Clears both backdrop layers, then makes a transparent 800×600 surface for the building's
    // snapshot and an image of it that starts masked out of sight. The sky layout and the snapshot
    // image then go back on the layers.
    engine::Container* background = sceneContainer("background");
    engine::Container* sky = sceneContainer("skybg");
    if (background)
        background->removeAllChildren();
    if (sky)
        sky->removeAllChildren();
    engine::Engine* engine = engine::getEngine();
    snapshotSurface = engine ? engine->createSurface(kSnapshotWidth, kSnapshotHeight) : nullptr;
    if (snapshotSurface) {
        // Where the building stands not, the sky shows through.
        snapshotSurface->setAlphaMode(engine::ALPHA_BLEND, 0);
        snapshotSurface->fill(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
    snapshotImage = new engine::Image(snapshotSurface.get());
    snapshotImage->setMaskFlags(engine::Component::FLAG_VISIBLE);
    snapshotActive = false;
    if (sky) {
        IVornhelmApp* app = getVornhelmApp();
        RefPtr<GenericScreen> screen(new GenericScreen(kSkyLayout, app ? app->getTheme() : nullptr));
        sky->addChild(screen.get());
    }
    if (background)
        background->addChild(snapshotImage.get());
    if (building)
        building->removeFromScene();
    building = nullptr;
    const std::string& script = getDataClass()->buildingScript;
    // An empty building script leaves the chapter without a building, and every building call in
    // this class then does nothing.
    if (!script.empty())
        building = restorePersistedRef<VornhelmBuilding>(kPersistRootGameMgr, kBuildingId, script);
    if (building)
        building->chapter = this;
    engine::PersistKey* buildingKey = building ? building->getPersistKey() : nullptr;
    // The building's key name is written into the chapter's persisted data before the save, so the
    // stored place names the building it belongs with.
    persist.buildingPersist = buildingKey ? buildingKey->getName() : std::string();
    saveProgress();
    if (building) {
        if (background && building->getSceneItem())
            background->addChild(building->getSceneItem());
        building->update(kFirstBuildingUpdate);
    }
}

int VornhelmChapter::getOutroJournalPageCount()
{
    return static_cast<int>(getDataClass()->outroJournalPages.size());
}

std::string VornhelmChapter::getOutroJournalPage(int index)
{
    const std::vector<std::string>& pages = getDataClass()->outroJournalPages;
    return index >= 0 && static_cast<std::size_t>(index) < pages.size() ? pages[static_cast<std::size_t>(index)]
                                                                        : std::string();
}

VornhelmBuilding* VornhelmChapter::getBuilding()
{
    return building.get();
}

ISceneObject* VornhelmChapter::getSceneObject()
{
    return this;
}

void VornhelmChapter::onMouseDown(float x, float y, int button)
{
    // Coordinates are floored rather than truncated, so −0.5 becomes −1 and not 0.
    if (ChapterState* state = getCurrentState())
        state->onMouseDown({static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))}, button);
}

void VornhelmChapter::onMouseWheel(float x, float y, int delta)
{
    if (ChapterState* state = getCurrentState())
        state->onMouseWheel({static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))}, delta);
}

void VornhelmChapter::skip()
{
    if (ChapterState* state = getCurrentState())
        state->skip();
}

void VornhelmChapter::update(float seconds)
{
    chapterTime += seconds;
    if (building)
        building->update(seconds);
    if (ChapterState* state = getCurrentState())
        state->update(seconds);
    // The snapshot check and the shading run after the building and the state have stepped, so
    // they use this frame's idle flag and darkness.
    updateSnapshot();
    applyBuildingDarkness();
}

void VornhelmChapter::updateSnapshot()
{
    if (!building)
        return;
    ChapterState* state = getCurrentState();
    const bool wanted = building->isIdle() && state && state->isBoardShown();
    // Acts only when the wanted flag changes. On entering, the building's scene item is drawn once
    // into the surface, the snapshot is unmasked and the building is hidden. On leaving, the
    // surface is cleared to transparent, the snapshot is masked and the building is shown again.
    if (wanted && !snapshotActive) {
        engine::Engine* engine = engine::getEngine();
        RefPtr<engine::DrawContext> context(engine && snapshotSurface ? engine->createDrawContext(snapshotSurface.get())
                                                                      : nullptr);
        engine::Component* item = building->getSceneItem();
        if (context && item) {
            context->pushState();
            item->draw(context.get());
            item->drawContent(context.get());
            context->popState();
        }
        if (snapshotImage)
            snapshotImage->clearMaskFlags(engine::Component::FLAG_VISIBLE);
        building->setVisible(false);
        snapshotActive = true;
    } else if (!wanted && snapshotActive) {
        if (snapshotSurface)
            snapshotSurface->fill(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
        if (snapshotImage)
            snapshotImage->setMaskFlags(engine::Component::FLAG_VISIBLE);
        building->setVisible(true);
        snapshotActive = false;
    }
}

std::string VornhelmChapter::getBuildingLayout()
{
    return getDataClass()->buildingLayout;
}

void VornhelmChapter::startChapter()
{
    if (ChapterState* state = getCurrentState())
        state->startChapter();
}

IGameLevel* VornhelmChapter::getCurrentLevel()
{
    return currentLevel.get();
}

bool VornhelmChapter::isDone()
{
    ChapterState* state = getCurrentState();
    return state ? state->isDone() : true;
}

void VornhelmChapter::startStatueCoins()
{
    changeState(statuesThrowingCoinsState.get());
}

void VornhelmChapter::waitForLevel()
{
    changeState(levelWaitState.get());
}

void VornhelmChapter::finishChapterNow()
{
    finishNowRequested = true;
}

float VornhelmChapter::getChapterTime()
{
    return chapterTime;
}

std::string VornhelmChapter::getThresholdText(int value)
{
    const std::map<int, std::string>& wreaths = getDataClass()->wreathImages;
    // With wreaths at 0, 100 and 200, a value of 150 picks 100, and a value of 100 picks 0, since
    // the key must be strictly below the value. When no key is below, the lookup falls back to key
    // 0, and gives an empty string if there is no such key.
    int threshold = 0;
    for (const auto& [points, image] : wreaths)
        if (points < value)
            threshold = std::max(threshold, points);
    const auto found = wreaths.find(threshold);
    return found != wreaths.end() ? found->second : std::string();
}

int VornhelmChapter::getBonusLevelIndex()
{
    // bonusEntriesPassed counts the bonus entries up to and including the current place, so the
    // first bonus entry gives 0 and a place before any bonus entry gives −1.
    return bonusEntriesPassed - 1;
}

void VornhelmChapter::toggleBuildingVisible()
{
    // While the snapshot stands in for the hidden building, the toggle flips the snapshot image's
    // mask and leaves the building alone.
    if (snapshotActive && snapshotImage) {
        if (snapshotImage->getMaskFlags() & engine::Component::FLAG_VISIBLE)
            snapshotImage->clearMaskFlags(engine::Component::FLAG_VISIBLE);
        else
            snapshotImage->setMaskFlags(engine::Component::FLAG_VISIBLE);
        return;
    }
    if (building)
        building->setVisible(!building->isVisible());
}

void VornhelmChapter::applyBuildingDarkness()
{
    if (building)
        shadeBackdrop(building->getDarkness());
}

void VornhelmChapter::shadeBackdrop(float darkness)
{
    VornhelmScene* scene = gameScene();
    if (!scene)
        return;
    // With darkness 0.4 and a land distance of 0.5, brightness is 0.6 and away is 0.5, so value is
    // 0.6 + 0.75 × 0.4 = 0.9. A distance of 1 gives 1, which is no shading; a distance of 0 gives
    // the plain brightness.
    const float brightness = 1.0f - darkness;
    const float away = 1.0f - scene->getRegionDistance("land");
    const float value = brightness + (1.0f - away * away) * (1.0f - brightness);
    for (const char* name : {"background", "skybg"}) {
        engine::Component* layer = sceneLayer(name);
        if (!layer)
            continue;
        // Exactly 1 turns the tint off. Any other value tints red and green by the value and blue
        // by 1.5 times it, capped at 1.
        if (value == 1.0f) {
            layer->setColorMode(0);
        } else {
            layer->setColorMode(3);
            layer->setColor(engine::Color(value, value, std::min(1.5f * value, 1.0f), 1.0f));
        }
    }
}

std::string VornhelmChapter::getPersistName()
{
    engine::PersistKey* key = getPersistKey();
    return key ? key->getName() : std::string();
}

bool VornhelmChapter::isSucceeded()
{
    return !chapterFailed;
}

bool VornhelmChapter::isAtFirstLevel()
{
    return cursor == 0;
}

void VornhelmChapter::forgetSavedState()
{
    // Deletes only the stored statistics and the stored building; the chapter's own stored place
    // stays.
    deletePersistedObject(kPersistRootGameMgr, dataClassTypeName<GameStats>(), getName());
    deletePersistedObject(kPersistRootGameMgr, kBuildingTypeName, kBuildingId);
}

std::string VornhelmChapter::getName()
{
    return getDataClass()->chapterName;
}

std::string VornhelmChapter::getDescription()
{
    return getDataClass()->description;
}

void VornhelmChapter::setBufferedWorldPoints(const std::string& name, int points)
{
    persist.bufferedWorldPoints[name] = points;
}

std::string VornhelmChapter::getExplicitSelectBonusLevel()
{
    return getDataClass()->explicitSelectBonusLevel;
}

std::string VornhelmChapter::getMapKeypoint()
{
    return getDataClass()->mapKeypoint;
}

GameStats* VornhelmChapter::getStats()
{
    return stats.get();
}

float VornhelmChapter::getBuildingDarkness()
{
    return building ? building->getDarkness() : 0.0f;
}

void VornhelmChapter::setBuildingDarkness(float value, bool keepFloor, bool keepCap)
{
    if (building)
        building->setDarkness(value, keepFloor, keepCap);
}

bool VornhelmChapter::isTooltipProhibited(const std::string& key)
{
    // Only the part before the first slash is matched, so a key like x/y checks x; a key with no
    // slash is matched whole.
    return prohibitedTooltips.count(key.substr(0, key.find('/'))) != 0;
}

bool VornhelmChapter::canShowTooltips()
{
    ChapterState* state = getCurrentState();
    return state ? state->canShowTooltips() : false;
}

bool VornhelmChapter::isAtEnd()
{
    // Goes by the stored place, not the cursor: advanceLevel writes kEndName once the last entry
    // is passed.
    return persist.currentLevel == kEndName;
}

// --- ILevelHost ----------------------------------------------------------------------------

void VornhelmChapter::setBuildingTier(const std::string& tier)
{
    buildingTierName = tier;
}

void VornhelmChapter::getTierRanks(std::vector<RankRecord>& out)
{
    // out is cleared even without a building; the ranks come from the tier last passed to
    // setBuildingTier.
    out.clear();
    if (building)
        building->getTierRanks(buildingTierName, out);
}

void VornhelmChapter::fundBuildingTier(const std::string& rank)
{
    buildingRankName = rank;
    // setBuildingTier must be called first; an empty tier stops the program before the rank
    // reaches the building.
    if (buildingTierName.empty())
        engine::fatalError("NOBODY SET THE BUILDING TIER!");
    if (building)
        building->setTier(buildingTierName, rank);
}

void VornhelmChapter::setLevelValue(const std::string& name, int value)
{
    levelValues[name] = value;
}

bool VornhelmChapter::getLevelValue(const std::string& name, int& out)
{
    const auto found = levelValues.find(name);
    // out is left untouched when the name was never set.
    if (found == levelValues.end())
        return false;
    out = found->second;
    return true;
}

void VornhelmChapter::setBuildProgress(float fraction)
{
    if (building)
        building->setBuildProgress(fraction);
}

void VornhelmChapter::advanceFinalBuild(float seconds)
{
    if (building)
        building->advanceFinalGroup(seconds);
}

void VornhelmChapter::resetBuilding()
{
    if (building)
        building->changeState(building->idleState.get());
}

void VornhelmChapter::registerBuildingComponent(const std::string& tier, const std::string& rank, int points)
{
    // Without a building there is no picture to record with the wreath.
    RefPtr<engine::Surface> picture;
    if (building) {
        // A tier image is made only when both tier and rank are named; otherwise the building's
        // plain image is used. Both are 175-pixel squares.
        if (!tier.empty() && !rank.empty())
            building->makeTierImage(tier, rank, picture, kPictureSide, kPictureSide);
        else
            building->makeImage(picture, kPictureSide, kPictureSide);
    }
    const std::string wreath = getThresholdText(points);
    // The same picture, wreath and points go to the game mode's best buildings and to the game
    // manager's building registry, each only when present.
    if (GameMode* mode = runningGameMode())
        if (IBuildingCompRegistry* best = mode->getBestBuildings())
            best->recordComponent(getName(), picture, wreath, points);
    if (VornhelmGameMgr* manager = getRunningGameMgr())
        if (manager->buildingRegistry)
            manager->buildingRegistry->recordComponent(getName(), picture, wreath, points);
}

AbstractClassInstance* makeVornhelmChapter(VornhelmChapterClass* chapterClass, void* argument)
{
    // The constructor in factory form: the void argument is taken as the chapter's persist key.
    return new VornhelmChapter(chapterClass, static_cast<engine::PersistKey*>(argument));
}
