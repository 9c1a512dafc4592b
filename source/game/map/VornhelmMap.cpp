/*
 * Runs the world map screen: from its map class it builds the layout, one MapKeypoint per site,
 * and three marker clips (walk, jump, reveal) moving along the class's motion path. A state
 * machine drives the screen. open() fades it in to Showing; a reveal goes RevealBuilding,
 * PreMoveDelay, Moving, then PostMoveDelay; a player's pick goes Moving, then Showing; an exit
 * request leads to FadingOut, which emits closed once. update() advances every keypoint before the
 * current map state, and the states call back into walk, face and placeMarker. The sites already
 * built and the bonus levels won are stored as string lists in the map's persist key, read back in
 * the constructor and rewritten on each change. Signals tell the owners when the map is shown,
 * when a building is revealed, when it is closing or closed, and which chapter the player picked.
 */
#include "source/game/map/VornhelmMap.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/PersistKey.h"
#include "engine/PersistTransaction.h"
#include "engine/StringUtil.h"
#include "resources/AnimatedImage.h"
#include "resources/Path.h"
#include "resources/Theme.h"
#include "engine/SoundHandle.h"
#include "source/game/IBuildingCompRegistry.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/map/ItemCentre.h"
#include "source/game/map/MapKeypoint.h"
#include "source/game/mode/GameMode.h"
#include "source/game/worldpoints/WorldPointRegistry.h"
#include "source/tools/VornhelmDebugManager.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

// Names of the two string-list values kept in the persist key.
constexpr const char* kShownKeypointsValue = "showkeypoints";
constexpr const char* kBonusLevelsValue = "bonuslevels";
constexpr const char* kSelectSuffix = "_select";
// Below any rank's place in its statue.
constexpr int kNoRankShown = -10000;
// Hiding sets both mask bits, so a hidden item also takes no clicks; showing clears both.
constexpr uint32_t kHideFlags = engine::Component::FLAG_VISIBLE | engine::Component::FLAG_INTERACTIVE;

// Counts as untimed when there is no game mode.
bool isTimedPlay()
{
    GameMode* mode = getGameMode();
    return mode && mode->isTimed();
}

// A set visible mask bit means hidden, so an item counts as shown only when it exists and the bit
// is clear.
bool isShown(const engine::Component* item)
{
    return item && !(item->getMaskFlags() & engine::Component::FLAG_VISIBLE);
}

} // namespace

// --- states --------------------------------------------------------------------------------------

class VornhelmMap::DormantState : public MapState {
public:
    void enter() override
    {
        // The map takes no input and no site can be picked.
        VornhelmMap* map = getOwner();
        map->getScreen()->setInteractive(false);
        map->setKeypointsSelectable(false);
    }
    const char* getDebugName() const override { return "Map Dormant"; }
    const char* name() const override { return "Dormant"; }
};

class VornhelmMap::FadingInState : public MapState {
public:
    void enter() override
    {
        VornhelmMap* map = getOwner();
        // Clears any exit request left over from the last visit and refreshes the completion
        // percentage before the map becomes visible.
        map->setExitRequested(false);
        map->showWorldCompletion();
        timer = 0.0f;
    }
    void update(float seconds) override
    {
        VornhelmMap* map = getOwner();
        map->faceCurrentKeypoint();
        timer += seconds;
        const float fade = map->getDataClass()->fadeTime;
        // Opacity ramps as timer / fadeTime. With a 0.5 s fade, opacity is 0.5 after 0.25 s; a
        // fade time of 0 or less makes the map fully opaque at once.
        map->getSceneItem()->setAlpha(fade > 0.0f ? std::clamp(timer / fade, 0.0f, 1.0f) : 1.0f);
        if (timer > fade)
            map->changeState(map->showingState.get());
    }
    void exit() override
    {
        // Opacity is set to 1 and input enabled on any way out of the fade, including leaving
        // before it has finished.
        VornhelmMap* map = getOwner();
        map->getSceneItem()->setAlpha(1.0f);
        map->getScreen()->setInteractive(true);
        map->setKeypointsSelectable(map->getDataClass()->allowBuildingSelect);
    }
    const char* getDebugName() const override { return "Map Fading In"; }
    const char* name() const override { return "FadingIn"; }

    float timer = 0.0f;
};

class VornhelmMap::ShowingState : public MapState {
public:
    void enter() override
    {
        VornhelmMap* map = getOwner();
        map->getScreen()->setInteractive(true);
        map->setKeypointsSelectable(map->getDataClass()->allowBuildingSelect);
        // Emitted every time Showing is entered, after walks as well as after the fade-in.
        map->shown.emit();
    }
    void update(float) override
    {
        VornhelmMap* map = getOwner();
        map->faceCurrentKeypoint();
        if (map->isExitRequested())
            map->changeState(map->fadingOutState.get());
    }
    // Only Showing starts a reveal here. Setting PostMoveDelay as the state after the walk makes
    // the map wait for the player once the marker has walked to the new site.
    void revealBuilding() override
    {
        VornhelmMap* map = getOwner();
        map->stateAfterWalk = map->postMoveDelayState.get();
        map->changeState(map->revealBuildingState.get());
    }
    const char* getDebugName() const override { return "Map Showing"; }
    const char* name() const override { return "Showing"; }
};

class VornhelmMap::RevealBuildingState : public MapState {
public:
    void enter() override
    {
        VornhelmMap* map = getOwner();
        // The double-jump clip plays in place of the walking marker for the whole reveal.
        map->showOnlyMarker(map->getRevealMarker());
        map->getRevealMarker()->start();
        keypoint = map->getCurrentKeypoint();
        if (!keypoint)
            engine::fatalError("CAN'T BUILD NON EXISTENT KEYPOINT IN MAP %s", map->getDataClass()->name.c_str());
        // The keypoint runs its own animation from here, through its own update in
        // VornhelmMap::update.
        keypoint->enterPreBuildDelay();
    }
    void update(float) override
    {
        VornhelmMap* map = getOwner();
        if (!keypoint)
            return;
        map->face(itemCentre(keypoint->getPreBuildComponent()));
        // Waits for the keypoint to reach Done, which covers its pre-build, building and
        // post-build delays.
        if (keypoint->isDone())
            map->changeState(map->preMoveDelayState.get());
    }
    void exit() override
    {
        VornhelmMap* map = getOwner();
        // The walking marker comes back, the reveal clip is rewound, the revealed sound plays if
        // sounds are on, and the owners are told.
        keypoint = nullptr;
        map->showOnlyMarker(map->getWalkMarker());
        map->getRevealMarker()->reset();
        if (map->areSoundsOn())
            if (IVornhelmApp* app = getVornhelmApp())
                app->playSound(map->getDataClass()->buildingRevealedSound, 1.0f, 1.0f);
        map->buildingRevealed.emit();
    }
    const char* getDebugName() const override { return "Map Reveal Building"; }
    const char* name() const override { return "RevealBuilding"; }

    MapKeypoint* keypoint = nullptr;  // not counted: the map holds it
};

class VornhelmMap::PreMoveDelayState : public MapState {
public:
    void enter() override { timer = getOwner()->getDataClass()->preMoveDelay; }
    void update(float seconds) override
    {
        VornhelmMap* map = getOwner();
        // An exit request skips the rest of the delay.
        if (map->isExitRequested()) {
            map->changeState(map->movingState.get());
            return;
        }
        timer -= seconds;
        // Strictly below zero, so a delay of 0 still lasts one update.
        if (timer < 0.0f)
            map->changeState(map->movingState.get());
    }
    const char* getDebugName() const override { return "Map Pre Move Delay"; }
    const char* name() const override { return "PreMoveDelay"; }

    float timer = 0.0f;
};

class VornhelmMap::MovingState : public MapState {
public:
    void enter() override
    {
        VornhelmMap* map = getOwner();
        // Stops any walking sound still playing from an earlier walk before the walk marker
        // starts.
        if (map->walkingSound_)
            map->walkingSound_->stop();
        map->getWalkMarker()->start();
    }
    void update(float seconds) override { getOwner()->walk(seconds); }
    void exit() override
    {
        VornhelmMap* map = getOwner();
        // The walking sound fades out instead of stopping abruptly.
        map->stopWalkingSound(true);
        // The chapter is recorded only while a current site exists; requestReturnToMain clears it,
        // so returning to the main screen records nothing.
        if (!map->getCurrentKeypointName().empty())
            if (GameMode* mode = getGameMode())
                mode->setLastChapterPlayed(map->chapterOfKeypoint(map->getCurrentKeypointName()));
        // Turns off the marker smoothing that the constructor set up.
        map->getMarkerContainer()->setBlendMode(0);
        map->getWalkMarker()->reset();
    }
    const char* getDebugName() const override { return "Map Moving State"; }
    const char* name() const override { return "Moving"; }
};

class VornhelmMap::PostMoveDelayState : public MapState {
public:
    // The delay is kept; the state waits for the player instead.
    void enter() override { timer = getOwner()->getDataClass()->postMoveDelay; }
    void update(float) override
    {
        VornhelmMap* map = getOwner();
        // Only an exit request leaves this state.
        if (map->isExitRequested())
            map->changeState(map->fadingOutState.get());
    }
    const char* getDebugName() const override { return "Map Post Move Delay"; }
    const char* name() const override { return "PostMoveDelay"; }

    float timer = 0.0f;
};

class VornhelmMap::FadingOutState : public MapState {
public:
    void enter() override
    {
        VornhelmMap* map = getOwner();
        // Pops the music pushed by open().
        if (IVornhelmApp* app = getVornhelmApp())
            app->popMusic();
        // Clears the request that led here, disables input and site picking, and announces the
        // close at the start of the fade.
        map->setExitRequested(false);
        timer = 0.0f;
        closedSent = false;
        map->getScreen()->setInteractive(false);
        map->setKeypointsSelectable(false);
        map->closing.emit();
    }
    void update(float seconds) override
    {
        VornhelmMap* map = getOwner();
        timer += seconds;
        const float fade = map->getDataClass()->fadeTime;
        // The fade-in ramp in reverse: opacity goes from 1 down to 0 over fadeTime.
        map->getSceneItem()->setAlpha(1.0f - (fade > 0.0f ? std::clamp(timer / fade, 0.0f, 1.0f) : 1.0f));
        // The state keeps updating after the fade, so closedSent makes sure closed is emitted, and
        // the modal set by open() released, only once.
        if (!closedSent && timer > fade) {
            closedSent = true;
            map->getScreen()->setModal(false, false, false, false);
            map->closed.emit();
        }
    }
    const char* getDebugName() const override { return "Map Fading Out"; }
    const char* name() const override { return "FadingOut"; }

    float timer = 0.0f;
    bool closedSent = false;
};

// --- construction --------------------------------------------------------------------------------

VornhelmMap::VornhelmMap(VornhelmMapClass* mapClass, engine::PersistKey* key)
    : VornhelmPersistedClassInstance<VornhelmMapClass>(key, mapClass)
{
    // Without a class the map is marked invalid and nothing else is built; no state, screen or
    // keypoint exists.
    if (!mapClass) {
        valid = false;
        return;
    }
    // Without a path the marker has nowhere to walk and no site has a place.
    if (!mapClass->spline)
        engine::fatalError("MAP CLASS %s HAS NO MOTION PATH", mapClass->name.c_str());

    dormantState = std::make_unique<DormantState>();
    fadingInState = std::make_unique<FadingInState>();
    showingState = std::make_unique<ShowingState>();
    revealBuildingState = std::make_unique<RevealBuildingState>();
    preMoveDelayState = std::make_unique<PreMoveDelayState>();
    movingState = std::make_unique<MovingState>();
    postMoveDelayState = std::make_unique<PostMoveDelayState>();
    fadingOutState = std::make_unique<FadingOutState>();
    // Walks end in Showing unless a reveal sets otherwise.
    stateAfterWalk = showingState.get();

    IVornhelmApp* app = getVornhelmApp();
    screen_ = new GenericScreen(mapClass->layoutFile, app ? app->getTheme() : nullptr);
    // The layout's button actions arrive in onAction; the destructor disconnects them.
    screen_->actionSignal.connect(this, &VornhelmMap::onAction);
    // Hidden names are applied first, so a name in both lists ends up shown.
    for (const std::string& name : mapClass->hiddenComponents)
        setItemShown(screen_->findComponent(name), false);
    for (const std::string& name : mapClass->shownComponents)
        setItemShown(screen_->findComponent(name), true);
    // Every site's particle and fade-in items start transparent, before any keypoint exists.
    for (const auto& entry : mapClass->keypoints) {
        for (const std::string& name : entry.second.conFxAttaches)
            if (engine::Component* item = screen_->findComponent(name))
                item->setAlpha(0.0f);
        for (const std::string& name : entry.second.fadeInAttaches)
            if (engine::Component* item = screen_->findComponent(name))
                item->setAlpha(0.0f);
    }

    // Assumes the map's scene item is a container; the screen goes into it, and the whole map
    // starts transparent until the fade-in.
    auto* item = static_cast<engine::Container*>(getSceneItem());
    item->addChild(screen_.get());
    item->setAlpha(0.0f);

    // Uses the layout's marker group when one exists, otherwise a new group; the three marker
    // clips are added to it.
    markerContainer_ = screen_->findGroup(kMarkerContainer);
    if (!markerContainer_)
        markerContainer_ = new engine::Container(kMarkerContainer);
    walkMarker_ = makeMarker(mapClass->midasAnim, AnimatedImage::MODE_LOOP);
    jumpMarker_ = makeMarker(mapClass->midasJumpAnim, AnimatedImage::MODE_ONCE);
    revealMarker_ = makeMarker(mapClass->midasDoubleJumpAnim, AnimatedImage::MODE_LOOP);
    markerContainer_->addChild(walkMarker_.get());
    markerContainer_->addChild(jumpMarker_.get());
    markerContainer_->addChild(revealMarker_.get());
    // Smoothed until the first walk ends.
    markerContainer_->setBlendMode(1);
    item->addChild(markerContainer_.get());

    // One keypoint per entry of the class, named by the entry's key, each starting as a ruin.
    for (const auto& entry : mapClass->keypoints) {
        RefPtr<MapKeypoint> keypoint = new MapKeypoint(entry.second, entry.first, this);
        keypoints_[entry.first] = keypoint;
        keypoint->enterRubble();
    }

    // Input stays off until open() fades the map in.
    screen_->setInteractive(false);
    setKeypointsSelectable(false);

    // Sites already built are rebuilt at once, without sound, and statues are set from the stored
    // bonus levels.
    readShownKeypoints();
    readBonusLevels();

    // The first keypoint in the container's order becomes the target; on the first target, the
    // marker is also placed on it.
    if (!keypoints_.empty())
        setTargetKeypoint(keypoints_.begin()->first);
    showOnlyMarker(walkMarker_.get());
}

VornhelmMap::~VornhelmMap()
{
    // The walking sound stops without fading, and the action connection is cut before the
    // keypoints go.
    stopWalkingSound(false);
    if (screen_)
        screen_->actionSignal.disconnect(this);
    keypoints_.clear();
}

AnimatedImage* VornhelmMap::makeMarker(const std::string& animation, int32_t mode)
{
    IVornhelmApp* app = getVornhelmApp();
    Theme* theme = app ? app->getTheme() : nullptr;
    // A class without the clip gets a marker that shows nothing.
    AnimatedImage* marker = (theme && !animation.empty()) ? theme->getAnimation(animation) : new AnimatedImage;
    if (!marker)
        marker = new AnimatedImage;
    marker->mode = mode;
    return marker;
}

void VornhelmMap::readShownKeypoints()
{
    engine::PersistKey* key = getPersistKey();
    std::vector<std::string> stored;
    if (!key || !key->getStringVector(kShownKeypointsValue, stored))
        return;
    for (const std::string& entry : stored) {
        // Stored names are lowercased. Unknown ones are logged and skipped, and duplicates are
        // taken once; the list is not rewritten here.
        const std::string name = toLowerCopy(entry);
        if (!getKeypoint(name)) {
            logSkipped("STORED KEYPOINT", entry);
            continue;
        }
        if (std::find(shownKeypoints_.begin(), shownKeypoints_.end(), name) != shownKeypoints_.end())
            continue;
        shownKeypoints_.push_back(name);
        buildKeypointNow(name);
    }
}

void VornhelmMap::readBonusLevels()
{
    // Every statue rank is hidden first; replaying the stored bonus levels in order then leaves
    // the highest rank of each group shown.
    for (const auto& rank : getDataClass()->statueRankIndex)
        setItemShown(screen_->findComponent(rank.first), false);
    engine::PersistKey* key = getPersistKey();
    if (!key || !key->getStringVector(kBonusLevelsValue, bonusLevels_))
        return;
    for (const std::string& level : bonusLevels_)
        updateStatues(level);
}

void VornhelmMap::writeList(const char* name, const std::vector<std::string>& list)
{
    engine::PersistKey* key = getPersistKey();
    // Without a persist key, nothing is stored.
    if (!key)
        return;
    engine::PersistTransaction transaction(key);
    key->setStringVector(name, list);
    key->seal();
    transaction.commit();
}

void VornhelmMap::logSkipped(const char* what, const std::string& name)
{
    if (engine::Engine* engine = engine::getEngine())
        engine->log("MAP %s: %s \"%s\" IS NOT ON THE MAP, SKIPPED\n", getDataClass()->name.c_str(), what,
                    name.c_str());
}

// --- the state machine ---------------------------------------------------------------------------

VornhelmMap::MapState* VornhelmMap::getCurrentState() const
{
    return static_cast<MapState*>(stateMachine_.getCurrentState());
}

const char* VornhelmMap::getStateName() const
{
    const MapState* state = getCurrentState();
    return state ? state->name() : "";
}

void VornhelmMap::changeState(MapState* state)
{
    // Each state change is logged by name when a debug manager exists; a null state reaches the
    // machine without a log line.
    if (state)
        if (VornhelmDebugManager* debug = getVornhelmDebugManager())
            debug->log("STATE map: %s\n", state->name());
    stateMachine_.changeState(state);
}

// --- driven by the owners ------------------------------------------------------------------------

void VornhelmMap::open()
{
    // The screen becomes modal until FadingOut releases it, and the class's music is pushed until
    // FadingOut pops it.
    screen_->setModal(true, false, false, false);
    exitRequested_ = false;
    if (IVornhelmApp* app = getVornhelmApp())
        app->pushMusic(getDataClass()->music);
    changeState(fadingInState.get());
}

void VornhelmMap::update(float seconds)
{
    // The cooldown keeps falling below zero, with no floor; selectKeypoint treats a value at or
    // above 0 as a second click.
    selectCooldown_ -= seconds;
    // Keypoints update before the map state, so a keypoint that becomes Done this frame ends a
    // reveal in the same frame.
    for (const auto& entry : keypoints_)
        entry.second->update(seconds);
    if (MapState* state = getCurrentState())
        state->update(seconds);
}

float VornhelmMap::getOpacity()
{
    return getSceneItem()->getAlpha();
}

MapKeypoint* VornhelmMap::getKeypoint(const std::string& name) const
{
    // Exact match only; callers lowercase names first.
    auto found = keypoints_.find(name);
    return found == keypoints_.end() ? nullptr : found->second.get();
}

void VornhelmMap::setCurrentKeypoint(const std::string& name)
{
    // Unknown names are ignored. The marker jumps to the site's path parameter without walking,
    // and the target is left as it is.
    const std::string lower = toLowerCopy(name);
    MapKeypoint* keypoint = getKeypoint(lower);
    if (!keypoint)
        return;
    position_ = keypoint->getPathParameter();
    // Current before the marker is placed, so that it faces its new site.
    currentKeypoint_ = lower;
    placeMarker();
}

void VornhelmMap::setCurrentChapter(const std::string& chapter)
{
    setCurrentKeypoint(keypointForChapter(chapter));
}

std::string VornhelmMap::currentChapter()
{
    // Empty when there is no current site or it is not on the map.
    if (currentKeypoint_.empty() || !getKeypoint(currentKeypoint_))
        return {};
    return chapterOfKeypoint(currentKeypoint_);
}

void VornhelmMap::setTargetKeypoint(const std::string& keypoint)
{
    const std::string lower = toLowerCopy(keypoint);
    MapKeypoint* target = getKeypoint(lower);
    // An unknown target is a fatal error.
    if (!target)
        engine::fatalError("%s NOT A VALID KEYPOINT ON THE MAP!", keypoint.c_str());
    // The current site becomes the destination right away. On the first call, the marker is also
    // placed there.
    currentKeypoint_ = lower;
    if (firstTarget_) {
        firstTarget_ = false;
        setCurrentKeypoint(lower);
    }
    target_ = target->getPathParameter();
}

std::string VornhelmMap::keypointForChapter(const std::string& chapter)
{
    const auto& tables = getDataClass()->chapterKeypoints;
    // The chapter tables are keyed by "untimed": true selects the untimed game's table. A chapter
    // not in the table gives an empty name.
    auto table = tables.find(!isTimedPlay());
    if (table == tables.end())
        return {};
    auto found = table->second.find(toLowerCopy(chapter));
    return found == table->second.end() ? std::string() : found->second;
}

std::string VornhelmMap::chapterOfKeypoint(const std::string& name)
{
    MapKeypoint* keypoint = getKeypoint(toLowerCopy(name));
    if (!keypoint)
        engine::fatalError("CAN'T FIND CHAPTER FOR MAP KEYPOINT \"%s\"", name.c_str());
    // The timed or untimed chapter of the site, following the current game mode; an unknown site
    // is fatal.
    return isTimedPlay() ? keypoint->getDesc().timedChapter : keypoint->getDesc().untimedChapter;
}

void VornhelmMap::markChapterShown(const std::string& chapter)
{
    // A chapter without a site on this map leaves the map as it is.
    const std::string keypoint = keypointForChapter(chapter);
    if (!keypoint.empty())
        markKeypointShown(keypoint);
}

void VornhelmMap::markKeypointShown(const std::string& name)
{
    // Unknown sites are logged and ignored. Known ones are built at once and the list is stored
    // again.
    const std::string lower = toLowerCopy(name);
    if (!getKeypoint(lower)) {
        logSkipped("KEYPOINT", name);
        return;
    }
    // Each site is listed once, so that the list counts the sites that stand.
    if (std::find(shownKeypoints_.begin(), shownKeypoints_.end(), lower) == shownKeypoints_.end())
        shownKeypoints_.push_back(lower);
    buildKeypointNow(lower);
    writeList(kShownKeypointsValue, shownKeypoints_);
}

void VornhelmMap::markCurrentKeypointShown()
{
    // Records the current site without building it, since the reveal animates it, and stores the
    // list.
    if (currentKeypoint_.empty())
        return;
    if (std::find(shownKeypoints_.begin(), shownKeypoints_.end(), currentKeypoint_) == shownKeypoints_.end())
        shownKeypoints_.push_back(currentKeypoint_);
    writeList(kShownKeypointsValue, shownKeypoints_);
}

void VornhelmMap::buildKeypointNow(const std::string& name)
{
    MapKeypoint* keypoint = getKeypoint(toLowerCopy(name));
    if (!keypoint)
        return;
    // Sounds are off while four 5-second updates drive the site through its timed states at once.
    soundsOn_ = false;
    keypoint->enterPreBuildDelay();
    for (int step = 0; step < 4; ++step)
        keypoint->update(5.0f);
    soundsOn_ = true;
}

void VornhelmMap::resetChapterKeypoint(const std::string& chapter)
{
    // An unknown chapter maps to an empty name, which finds no keypoint, so nothing changes.
    if (MapKeypoint* keypoint = getKeypoint(keypointForChapter(chapter)))
        keypoint->enterRubble();
}

void VornhelmMap::revealBuilding()
{
    // Forwarded to the state; ShowingState starts a reveal.
    if (MapState* state = getCurrentState())
        state->revealBuilding();
}

void VornhelmMap::setBuildingCompRegistry(IBuildingCompRegistry* registry)
{
    registry_ = registry;
    if (!registry)
        return;
    std::set<std::string> chapters;
    registry->getChapterNames(chapters);
    // Every chapter the new registry knows is built at once and stored.
    for (const std::string& chapter : chapters)
        markChapterShown(chapter);
}

void VornhelmMap::buildChapterWithRegistry(const std::string& chapter, IBuildingCompRegistry* registry)
{
    // The map's own registry is kept alive and swapped out, so the site's picture comes from the
    // given registry; the picture is then recorded in the map's own registry, which is put back.
    RefPtr<IBuildingCompRegistry> own = registry_;
    registry_ = registry;
    markChapterShown(chapter);
    if (registry && own) {
        std::string wreath;
        int points = 0;
        if (engine::Surface* picture = registry->lookup(chapter, wreath, points))
            own->recordComponent(chapter, picture, wreath, points);
    }
    registry_ = own;
}

void VornhelmMap::addBonusLevel(const std::string& name)
{
    // Appended even when already listed, stored, and applied to the statues.
    bonusLevels_.push_back(name);
    writeList(kBonusLevelsValue, bonusLevels_);
    updateStatues(name);
}

void VornhelmMap::updateStatues(const std::string& bonusLevel)
{
    const VornhelmMapClass* mapClass = getDataClass();
    auto attach = mapClass->bonusLevelStatueAttach.find(toLowerCopy(bonusLevel));
    if (attach == mapClass->bonusLevelStatueAttach.end()) {
        logSkipped("BONUS LEVEL", bonusLevel);
        return;
    }
    const std::string& rank = attach->second;
    auto rankIndex = mapClass->statueRankIndex.find(rank);
    // A rank with no index counts as position 0. kNoRankShown means no sibling is shown, so any
    // rank passes.
    const int position = rankIndex == mapClass->statueRankIndex.end() ? 0 : rankIndex->second;
    auto siblings = mapClass->statueSiblings.find(rank);
    int highestShown = kNoRankShown;
    if (siblings != mapClass->statueSiblings.end())
        for (const std::string& other : siblings->second)
            if (isShown(screen_->findComponent(other))) {
                auto otherIndex = mapClass->statueRankIndex.find(other);
                if (otherIndex != mapClass->statueRankIndex.end())
                    highestShown = std::max(highestShown, otherIndex->second);
            }
    // A shown sibling with a higher index wins. For example, rank 2 stays hidden while rank 3 of
    // the same statue is shown; otherwise the siblings are hidden and this rank is shown.
    if (position < highestShown)
        return;
    if (siblings != mapClass->statueSiblings.end())
        for (const std::string& other : siblings->second)
            setItemShown(screen_->findComponent(other), false);
    setItemShown(screen_->findComponent(rank), true);
}

void VornhelmMap::setItemShown(engine::Component* item, bool shown)
{
    // Null items, such as names that match nothing in the layout, are ignored.
    if (!item)
        return;
    if (shown)
        item->clearMaskFlags(kHideFlags);
    else
        item->setMaskFlags(kHideFlags);
}

void VornhelmMap::setKeypointsSelectable(bool selectable)
{
    for (const auto& entry : keypoints_)
        entry.second->setSelectable(selectable);
}

// --- the marker ----------------------------------------------------------------------------------

bool VornhelmMap::isJumping() const
{
    // A jump without frames is over at once.
    const AnimationData* data = jumpMarker_ ? jumpMarker_->getAnimationData() : nullptr;
    // True only while the jump clip has frames and is playing.
    return data && data->getFrameCount() > 0 && jumpMarker_->isPlaying();
}

void VornhelmMap::showOnlyMarker(AnimatedImage* marker)
{
    // Unmasks the given marker and masks the others; a null argument hides all three.
    for (AnimatedImage* each : {walkMarker_.get(), jumpMarker_.get(), revealMarker_.get()}) {
        if (!each)
            continue;
        if (each == marker)
            each->clearMaskFlags(engine::Component::FLAG_VISIBLE);
        else
            each->setMaskFlags(engine::Component::FLAG_VISIBLE);
    }
}

void VornhelmMap::face(const engine::Vector2<float>& point)
{
    // The marker is mirrored (scale −1) when the point is at or right of its x, and unmirrored
    // when it is left. For example, a marker at x 100 facing a point at 150 gets −1.
    const float x = itemCentre(markerContainer_.get()).x - getWorldPosition().x;
    markerContainer_->setScale(x <= point.x ? -1.0f : 1.0f, 1.0f);
}

void VornhelmMap::faceCurrentKeypoint()
{
    if (MapKeypoint* keypoint = getCurrentKeypoint())
        face(itemCentre(keypoint->getPreBuildComponent()));
}

void VornhelmMap::placeMarker()
{
    // While the jump plays, the marker stays where it is and only turns towards the site.
    if (isJumping()) {
        faceCurrentKeypoint();
        showOnlyMarker(jumpMarker_.get());
        return;
    }
    // While walking, the marker faces the path point it is about to stand on.
    if (position_ != target_) {
        showOnlyMarker(walkMarker_.get());
        const engine::Vector2<float> point = getDataClass()->spline->pointAt(position_);
        face(point);
        markerContainer_->setPosition(point);
        return;
    }
    // Standing: on the point of its place, so that a walk ends exactly on its
    // site, facing it.
    markerContainer_->setPosition(getDataClass()->spline->pointAt(position_));
    faceCurrentKeypoint();
}

void VornhelmMap::walk(float seconds)
{
    // While leaving, time runs kHurryFactor times faster and the walking sound is not started.
    if (exitRequested_)
        seconds *= kHurryFactor;
    else if (position_ != target_)
        updateWalkingSound();
    if (!isJumping()) {
        const float length = getDataClass()->spline->getLength();
        const float distance = std::fabs(target_ - position_);
        // The distance moved (moveSpeed × seconds) is turned into path-parameter units by dividing
        // by the path length. For example, speed 200 for 0.1 s on a path of length 1000 moves
        // 0.02. A zero-length path jumps straight to the target.
        const float step = length > 0.0f ? std::fabs(getDataClass()->moveSpeed * seconds) / length : distance;
        const float move = std::min(step, distance);
        position_ += target_ > position_ ? move : -move;
        // Snaps onto the target when the step covers the rest of the way, so the equality checks
        // below hold exactly.
        if (move == distance)
            position_ = target_;
    }
    placeMarker();
    // Once the jump is over and the target reached, the state set for after the walk takes over.
    if (!isJumping() && position_ == target_)
        changeState(stateAfterWalk ? stateAfterWalk : showingState.get());
}

void VornhelmMap::updateWalkingSound()
{
    if (isJumping())
        return;
    // The sound is started once, when sounds are on and the class names one; later calls replay
    // the same handle if it has stopped.
    if (!walkingSound_) {
        const std::string& sound = getDataClass()->walkingSound;
        if (soundsOn_ && !sound.empty())
            if (IVornhelmApp* app = getVornhelmApp())
                walkingSound_ = app->playSound(sound, 1.0f, 1.0f);
    } else if (!walkingSound_->isPlaying()) {
        walkingSound_->play();
    }
}

void VornhelmMap::stopWalkingSound(bool fade)
{
    if (!walkingSound_ || !walkingSound_->isPlaying())
        return;
    // Without fading, a near-zero fade time stops the sound almost at once.
    walkingSound_->setFadeOutTime(fade ? kWalkSoundFadeOut : 0.0001f);
    walkingSound_->stop();
}

// --- the player ----------------------------------------------------------------------------------

void VornhelmMap::onAction(const std::string& action)
{
    if (action == "ok") {
        exitRequested_ = true;
    } else if (action == "returntomain") {
        requestReturnToMain();
    } else if (endsWith(kSelectSuffix, action)) {
        selectKeypoint(action.substr(0, action.size() - std::string(kSelectSuffix).size()));
    } else if (action == "escapekey") {
        // Escape acts like the return button while that button is shown, and like "ok" otherwise.
        if (isReturnButtonShown())
            requestReturnToMain();
        else
            exitRequested_ = true;
    }
}

void VornhelmMap::requestReturnToMain()
{
    // An empty chapter tells the owners there is no chapter to play. With no current site and an
    // exit requested, Showing fades out on its next update.
    chapterSelected.emit(std::string());
    currentKeypoint_.clear();
    exitRequested_ = true;
    changeState(showingState.get());
}

void VornhelmMap::selectKeypoint(const std::string& keypoint)
{
    const std::string name = toLowerCopy(keypoint);
    // An unknown, non-empty name is fatal in chapterOfKeypoint.
    chapterSelected.emit(name.empty() ? std::string() : chapterOfKeypoint(name));
    // A second click on the current site within kSelectCooldown confirms and leaves. Otherwise the
    // jump clip restarts from frame 0 and the marker walks to the site, ending in Showing.
    if (!currentKeypoint_.empty() && name == currentKeypoint_ && selectCooldown_ >= 0.0f) {
        exitRequested_ = true;
    } else {
        jumpMarker_->setSequence(jumpMarker_->getSequenceIndex(), 0);
        jumpMarker_->start();
        firstTarget_ = false;
        setTargetKeypoint(name);
        stateAfterWalk = showingState.get();
        changeState(movingState.get());
    }
    // Every click restarts the cooldown.
    selectCooldown_ = kSelectCooldown;
}

bool VornhelmMap::isReturnButtonShown()
{
    engine::Component* button = screen_->findComponent(kReturnButton);
    // Counts as shown only when unmasked and not fully transparent.
    return isShown(button) && button->getAlpha() != 0.0f;
}

// --- world completion ----------------------------------------------------------------------------

int VornhelmMap::completionPercent(int64_t totalPoints, int64_t availablePoints)
{
    if (availablePoints <= 0)
        return 0;
    // Rounded half up: 2 of 3 points gives 66.67 + 0.5, which truncates to 67. With no points
    // available, the result is 0.
    return static_cast<int>(static_cast<double>(totalPoints) / static_cast<double>(availablePoints) * 100.0 + 0.5);
}

void VornhelmMap::showWorldCompletion()
{
    TextItem* text = screen_->findTextItem(kCompletionText);
    if (!text)
        return;
    GameMode* mode = getGameMode();
    const WorldPointRegistry* points = mode ? mode->getWorldPoints() : nullptr;
    // Shows 0% without a game mode or points registry; without the text item, nothing is shown.
    const int percent = points ? completionPercent(points->getTotalPoints(), points->getAvailablePoints()) : 0;
    char line[32];
    // "%%" prints the percent sign after the number, as in "67%".
    std::snprintf(line, sizeof line, "%d%%", percent);
    text->setString(line);
}
