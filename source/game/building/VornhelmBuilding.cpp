/*
 * Drives a building that grows on a generated screen. It owns the funding state machine, runs the
 * building components each frame, and stores in the persist key which pieces show, which bonus
 * statues stand and which pieces are composite. Construction loads the layout, builds up, and then
 * restores the stored pieces. Tiers chosen by the chapter start groups of components through the
 * states, and finished pieces are written back with save. Darkness and build progress also start
 * groups, and the building can render itself, or a tier's rank, into a scaled surface.
 */
#include "source/game/building/VornhelmBuilding.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/PersistTransaction.h"
#include "engine/StringUtil.h"
#include "engine/Surface.h"
#include "engine/SoundHandle.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/building/BuildingIdleState.h"
#include "source/game/building/BuildingTierDoneState.h"
#include "source/game/building/DoingRankState.h"
#include "source/game/building/PostRankDelayState.h"
#include "source/game/building/PreRankDelayState.h"
#include "source/game/building/ThrowingBonusCoinsState.h"
#include "source/game/building/VornhelmBuildingComponent.h"
#include "source/tools/VornhelmDebugManager.h"
#include "ui/GenericScreen.h"
#include "source/game/RequiredLayoutItems.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kChapterLayout = "__chapter";
// This rank is used when setTier gets no rank, and for the pieces a raised statue records.
constexpr const char* kDefaultRank = "__default";
constexpr const char* kMainOffset = RequiredLayoutItems::kMainOffset;
constexpr const char* kCompositeAttach = RequiredLayoutItems::kCompositeAttach;
constexpr const char* kBonusStatues = "bonusstatues";
constexpr const char* kPieces = "pieces";
constexpr const char* kCompositeComponents = "compositecomponents";
// The most darkness a level's timer brings.
constexpr float kDarknessCap = 0.7f;
// The size of the picture the building is drawn into, before fitting.
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;

// Returns the game manager's current chapter, or null when there is no manager.
IVornhelmChapter* currentChapter()
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    return manager ? manager->getCurrentChapter() : nullptr;
}

// Logs through the engine with three string arguments; nothing happens without an engine.
void debugOut(const char* format, const std::string& a, const std::string& b, const std::string& c)
{
    if (engine::Engine* engine = engine::getEngine())
        engine->log(format, a.c_str(), b.c_str(), c.c_str());
}

// Opacities are stored as text in %f form, so 1 becomes "1.000000"; restorePiece reads them back
// with strtof.
std::string formatOpacity(float opacity)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(opacity));
    return text;
}

// Finds the rank's component description by name, skipping null entries; returns null when it is
// absent.
const VornhelmBuildingComponentDesc* findRankComponent(const VornhelmBuildingTierRankClass& rank,
                                                       const std::string& name)
{
    for (const RefPtr<VornhelmBuildingComponentDesc>& desc : rank.components)
        if (desc && desc->componentName == name)
            return desc.get();
    return nullptr;
}

} // namespace

// By default skip hurries the whole building; states with nothing to hurry override it.
void VornhelmBuilding::BuildingState::skip()
{
    getOwner()->setHurried();
}

VornhelmBuilding::VornhelmBuilding(VornhelmBuildingClass* buildingClass, engine::PersistKey* key)
    : VornhelmPersistedClassInstance<VornhelmBuildingClass>(key, buildingClass)
{
    // Without a class the instance is marked invalid and none of the states, screen or components
    // are set up.
    if (!buildingClass) {
        valid = false;
        return;
    }
    idleState = std::make_unique<buildingstates::BuildingIdleState>();
    preRankDelayState = std::make_unique<buildingstates::PreRankDelayState>();
    doingRankState = std::make_unique<buildingstates::DoingRankState>();
    postRankDelayState = std::make_unique<buildingstates::PostRankDelayState>();
    tierDoneState = std::make_unique<buildingstates::BuildingTierDoneState>();
    throwingCoinsState = std::make_unique<buildingstates::ThrowingBonusCoinsState>();

    std::string layout = buildingClass->layout;
    // A layout named "__chapter" takes the current chapter's layout, or an empty name when there
    // is no chapter.
    if (layout == kChapterLayout) {
        IVornhelmChapter* chapter = currentChapter();
        layout = chapter ? chapter->getBuildingLayout() : std::string();
    }
    IVornhelmApp* app = getVornhelmApp();
    screen = new GenericScreen(layout, app ? app->getTheme() : nullptr);
    screen->actionSignal.connect(this, &VornhelmBuilding::onAction);
    // The screen is attached only when the scene item is a container.
    if (auto* item = dynamic_cast<engine::Container*>(getSceneItem()))
        item->addChild(screen.get());

    // Items listed as hidden at start are hidden by buildUp, which then empties the list.
    hiddenAtBuild = buildingClass->hiddenAtStart;
    buildUp();

    mainOffset = screen->findComponent(kMainOffset);
    compositeAttach = screen->findComponent(kCompositeAttach);
    // Both required items must exist, because the composite attach point is placed on the main
    // group's position.
    if (!mainOffset || !compositeAttach)
        engine::fatalError("BUILDING LAYOUTS NEED \"compositeattach\" AS WELL AS  \"mainoffset\" (in same group)!");
    compositeAttach->setPosition(mainOffset->getPosition());

    if (VornhelmGameMgr* manager = getRunningGameMgr())
        manager->paused.connect(this, &VornhelmBuilding::onPaused);

    // Loading after buildUp lets stored opacities override the fresh build. The commit with empty
    // names only writes the loaded state back.
    load();
    commitTier({}, {});
}

VornhelmBuilding::~VornhelmBuilding()
{
    // Each handle gets near-instant fades before the set lets go of it.
    for (const RefPtr<simplesound::SoundHandle>& sound : sounds) {
        sound->setFadeInTime(0.0001f);
        sound->setFadeOutTime(0.0001f);
    }
    sounds.clear();
    componentsByName.clear();
    darkenersShown.clear();
    components.clear();
    compositeItems.clear();
    statues.clear();
    // The screen is detached from whatever parent holds it before the reference is dropped.
    if (screen) {
        if (engine::Container* parent = screen->getParent())
            parent->removeChild(screen.get());
        screen = nullptr;
    }
}

// --- the state machine ------------------------------------------------------------------------

VornhelmBuilding::BuildingState* VornhelmBuilding::getCurrentState() const
{
    return static_cast<BuildingState*>(stateMachine.getCurrentState());
}

// Logs the new state's debug name when a debug manager exists. The state machine receives the
// state even when it is null.
void VornhelmBuilding::changeState(BuildingState* state)
{
    if (state)
        if (VornhelmDebugManager* debug = getVornhelmDebugManager())
            debug->log("STATE building: %s\n", state->getDebugName());
    stateMachine.changeState(state);
}

// --- time ----------------------------------------------------------------------------------------

void VornhelmBuilding::update(float seconds)
{
    // A hurried frame scales time by the class's hurry multiplier and drops queued sounds
    // unplayed, because the queue is cleared either way.
    float dt = seconds;
    if (hurried) {
        dt *= getHurryMult();
    } else {
        IVornhelmApp* app = getVornhelmApp();
        for (const std::string& name : soundQueue) {
            // Each queued sound plays with near-instant fades, and its handle is kept so that a
            // pause can stop it.
            simplesound::SoundHandle* handle = app ? app->playSound(name, 1.0f, 1.0f) : nullptr;
            if (!handle)
                continue;
            handle->setFadeInTime(0.0001f);
            handle->setFadeOutTime(0.0001f);
            sounds.insert(RefPtr<simplesound::SoundHandle>(handle));
        }
        // Handles whose sound has ended are let go.
        for (auto it = sounds.begin(); it != sounds.end();)
            it = (*it)->isPlaying() ? std::next(it) : sounds.erase(it);
    }
    soundQueue.clear();
    buildTime += dt;

    // A component may replace another of its name while it updates: the
    // walk runs over the components as they were and skips any that left.
    std::vector<std::pair<int, RefPtr<VornhelmBuildingComponent>>> live(components.begin(), components.end());
    for (auto& [key, component] : live) {
        const auto found = components.find(key);
        if (found == components.end() || found->second != component)
            continue;
        // update returns true when the component has finished. It is then removed from every index
        // that still points to it.
        if (!component->update(dt))
            continue;
        components.erase(key);
        const auto named = componentsByName.find(component->getName());
        // The name entry is removed only if it still maps to this component, not to one that
        // replaced it.
        if (named != componentsByName.end() && named->second == component.get())
            componentsByName.erase(named);
        darkenersShown.erase(component.get());
    }

    // The state runs after the components, with the same scaled time.
    if (BuildingState* state = getCurrentState())
        state->update(dt);
}

float VornhelmBuilding::getHurryMult() const
{
    // Returns 1 when the class is missing.
    const VornhelmBuildingClass* buildingClass = getDataClass();
    return buildingClass ? buildingClass->hurryMult : 1.0f;
}

void VornhelmBuilding::onAction(const std::string& action)
{
    // An "ok" action from the screen hurries the building.
    if (action == "ok")
        setHurried();
}

void VornhelmBuilding::onPaused(bool paused)
{
    // Only pausing matters here: sounds fade out over 0.25 seconds and are stopped and released.
    // Resuming does not restart them.
    if (!paused)
        return;
    for (const RefPtr<simplesound::SoundHandle>& sound : sounds) {
        sound->setFadeOutTime(0.25f);
        sound->stop();
    }
    sounds.clear();
}

// --- groups and building up -------------------------------------------------------------------

void VornhelmBuilding::startGroup(const VornhelmBuildingClass::Components& group, float groupTime)
{
    // Each non-null description becomes a live component timed by groupTime, stored under the next
    // key, so map order follows start order. update later runs and retires these components.
    for (const RefPtr<VornhelmBuildingComponentDesc>& desc : group) {
        if (!desc)
            continue;
        RefPtr<VornhelmBuildingComponent> component = new VornhelmBuildingComponent(*desc, *this, groupTime);
        components[nextComponentKey++] = component;
    }
}

void VornhelmBuilding::buildUp()
{
    // Items registered as non-persistent since the last build are hidden again.
    for (const std::string& name : hiddenAtBuild)
        hideItem(findItem(name));
    hiddenAtBuild.clear();

    // Visibility is remembered by name so that the rebuilt components can take it over; unnamed
    // components are ignored.
    std::map<std::string, bool> wasVisible;
    for (const auto& [key, component] : components)
        if (!component->getName().empty())
            wasVisible[component->getName()] = component->isVisible();
    componentsByName.clear();
    darkenersShown.clear();
    components.clear();

    // Keys only grow, so every component started from here on has a key at or above firstNew.
    const int firstNew = nextComponentKey;
    startGroup(getDataClass()->components, kSettleTime);
    // Progress restarts at 0. With lastBuildPercent at 0, setBuildProgress(0) starts no time tier,
    // since a group would need a percent above 0 and yet not above 0.
    lastBuildPercent = 0;
    setBuildProgress(0.0f);

    for (auto it = components.lower_bound(firstNew); it != components.end(); ++it) {
        VornhelmBuildingComponent& component = *it->second;
        if (component.getName().empty())
            continue;
        const auto remembered = wasVisible.find(component.getName());
        // A named piece is shown only if a component of that name was visible before; new names
        // start hidden.
        if (remembered != wasVisible.end() && remembered->second)
            showItem(component.getItem());
        else
            hideItem(component.getItem());
    }
}

// Hiding sets the hide mask and zero alpha. showItem only clears the mask, so callers that show an
// item must set its alpha themselves.
void VornhelmBuilding::hideItem(engine::Component* item)
{
    if (!item)
        return;
    item->setMaskFlags(kHideMask);
    item->setAlpha(0.0f);
}

void VornhelmBuilding::showItem(engine::Component* item)
{
    if (item)
        item->clearMaskFlags(kHideMask);
}

// --- tiers ---------------------------------------------------------------------------------------

IVornhelmChapter* VornhelmBuilding::owningChapter() const
{
    // Returns the chapter stored on the building, else the game manager's current one.
    return chapter ? chapter : currentChapter();
}

// Lowercases the tier name; a bonus tier also gets a variant suffix from the chapter's bonus level
// index. Example: "Statue" as a bonus tier, with index 7 and three variants, becomes "statue_1".
std::string VornhelmBuilding::remapTierName(const std::string& tier) const
{
    const std::string name = toLowerCopy(tier);
    const VornhelmBuildingClass* buildingClass = getDataClass();
    if (!buildingClass->bonusTiers.count(name))
        return name;
    IVornhelmChapter* owner = owningChapter();
    const int index = owner ? owner->getBonusLevelIndex() : -1;
    // A negative index is fatal, and that includes the -1 used when there is no chapter.
    if (index < 0)
        engine::fatalErrorAt("source/game/building/VornhelmBuilding", 249, "BAD STATUE ID (%d) when remapping %s!",
                             index, tier.c_str());
    const int variants = buildingClass->maxBonusStatues;
    // With no variants the plain lowercase name stands.
    if (variants == 0)
        return name;
    // The variant is written in decimal, so that more than ten variants
    // still name tiers the data can hold.
    return name + "_" + std::to_string(index % variants);
}

void VornhelmBuilding::setTier(const std::string& tier, const std::string& rank)
{
    const std::string name = remapTierName(tier);
    // The name is cleared first and set again only once the tier is found.
    currentTierName.clear();
    const auto found = getDataClass()->tiers.find(name);
    if (found == getDataClass()->tiers.end())
        engine::fatalError("tier name \"%s\" not found!", tier.c_str());
    currentTier = found->second;
    currentTierName = name;
    // An empty rank selects the "__default" rank.
    rankName = rank.empty() ? std::string(kDefaultRank) : rank;
    // Called with empty names, commitTier records nothing and only saves.
    commitTier({}, {});
}

// Lists each rank of the named tier for the level host; a missing tier leaves out empty. Cost and
// zone x are fixed at 10 and 0 for every rank.
void VornhelmBuilding::getTierRanks(const std::string& tier, std::vector<ILevelHost::RankRecord>& out)
{
    out.clear();
    const auto found = getDataClass()->tiers.find(toLowerCopy(tier));
    if (found == getDataClass()->tiers.end())
        return;
    const VornhelmBuildingTierClass& tierClass = *found->second;
    for (const auto& [name, rank] : tierClass.ranks) {
        ILevelHost::RankRecord record;
        record.rankName = name;
        record.cost = 10;
        record.zoneName = rank->meterZone;
        record.zoneX = 0;
        record.eventList = rank->scoreEvent;
        record.worldPoints = rank->worldPoints;
        record.worldPointName = tierClass.fullName;
        out.push_back(record);
    }
}

// Replaces the stored opacity text for the piece. The composite set only grows here.
void VornhelmBuilding::recordPiece(const std::string& name, float opacity, bool composite)
{
    pieces[name] = formatOpacity(opacity);
    if (composite)
        compositeComponents.insert(name);
}

void VornhelmBuilding::recordRankPieces(const VornhelmBuildingTierClass& tier, const std::string& tierName,
                                        const std::string& rank)
{
    const auto found = tier.ranks.find(rank);
    if (found == tier.ranks.end())
        return;
    const VornhelmBuildingTierRankClass& rankClass = *found->second;
    // Main components are stored fully shown. A name the rank does not describe is logged and
    // skipped.
    for (const std::string& name : rankClass.mainComponents) {
        const VornhelmBuildingComponentDesc* desc = findRankComponent(rankClass, name);
        if (!desc) {
            debugOut("MAINCOMPONENTS REFERENCING NON-EXISTENT COMPONENT \"%s\" IN TIER/PIECE \"%s\"/\"%s\"\n", name,
                     tierName, rank);
            continue;
        }
        recordPiece(name, 1.0f, desc->composite);
    }
    // Anti components are stored at 0 even without a description, and then count as non-composite.
    for (const std::string& name : rankClass.antiComponents) {
        const VornhelmBuildingComponentDesc* desc = findRankComponent(rankClass, name);
        recordPiece(name, 0.0f, desc && desc->composite);
    }
}

// The rank's pieces are recorded only when both names are given and the tier exists. The save runs
// in every case.
void VornhelmBuilding::commitTier(const std::string& tier, const std::string& rank)
{
    if (!tier.empty() && !rank.empty()) {
        const std::string name = toLowerCopy(tier);
        const auto found = getDataClass()->tiers.find(name);
        if (found != getDataClass()->tiers.end())
            recordRankPieces(*found->second, name, rank);
    }
    save();
}

// --- storing -------------------------------------------------------------------------------------

void VornhelmBuilding::save()
{
    engine::PersistKey* key = getPersistKey();
    if (!key)
        return;
    // All three values are written inside one transaction, sealed and then committed. Without a
    // key nothing is stored.
    engine::PersistTransaction transaction(key);
    key->setStringSet(kBonusStatues, raisedStatues);
    key->setStringMap(kPieces, pieces);
    key->setStringSet(kCompositeComponents, compositeComponents);
    key->seal();
    transaction.commit();
}

void VornhelmBuilding::load()
{
    engine::PersistKey* key = getPersistKey();
    if (!key)
        return;
    // The composite set is read before any piece is restored, so that restorePiece can fill
    // compositeItems.
    compositeComponents.clear();
    std::set<std::string> statueNames;
    std::map<std::string, std::string> saved;
    key->getStringSet(kCompositeComponents, compositeComponents);
    key->getStringSet(kBonusStatues, statueNames);
    key->getStringMap(kPieces, saved);
    // Statues are raised first. Any pieces they record under the same names are then overwritten
    // by the saved opacities.
    for (const std::string& name : statueNames)
        raiseStatue(name);
    for (const auto& [name, opacity] : saved) {
        pieces[name] = opacity;
        restorePiece(name, opacity);
    }
}

void VornhelmBuilding::restorePiece(const std::string& name, const std::string& opacityText)
{
    // The stored opacity stays in pieces even when the layout has no item of that name.
    engine::Component* item = findItem(name);
    if (!item)
        return;
    const float opacity = std::strtof(opacityText.c_str(), nullptr);
    // Any positive opacity shows the item; zero, or text that does not parse as a number, hides
    // it. The alpha is set afterwards, so a stored 0.5 shows at half alpha.
    if (opacity > 0.0f)
        showItem(item);
    else
        hideItem(item);
    item->setAlpha(opacity);
    if (compositeComponents.count(name))
        compositeItems[name] = item;
}

// --- what the components use ---------------------------------------------------------------------

void VornhelmBuilding::queueSound(const std::string& name)
{
    // Empty names are ignored. The queue is played on the next update, or dropped if that update
    // is hurried.
    if (!name.empty())
        soundQueue.insert(name);
}

engine::Component* VornhelmBuilding::findItem(const std::string& name)
{
    // Returns null when there is no screen or the name is empty.
    return screen && !name.empty() ? screen->findComponent(name) : nullptr;
}

void VornhelmBuilding::savePiece(const std::string& name, float opacity, bool composite)
{
    // Unlike recordPiece, this writes to the persist key at once.
    recordPiece(name, opacity, composite);
    save();
}

void VornhelmBuilding::addCompositeItem(const std::string& name, engine::Component* item)
{
    if (item)
        compositeItems[name] = item;
}

void VornhelmBuilding::removeCompositeItem(const std::string& name)
{
    compositeItems.erase(name);
}

void VornhelmBuilding::addDarkener(VornhelmBuildingComponent* component)
{
    // Only a newly added darkener refreshes the rect. With both keep flags, setDarkness leaves the
    // value unchanged and only reapplies alpha and visibility.
    if (component && darkenersShown.insert(component).second)
        setDarkness(darkness, true, true);
}

void VornhelmBuilding::removeDarkener(VornhelmBuildingComponent* component)
{
    if (darkenersShown.erase(component))
        setDarkness(darkness, true, true);
}

// When another component already holds the name, the newcomer takes over its visibility. The old
// component is dropped from the darkeners and from the live components, which the update walk
// tolerates.
void VornhelmBuilding::registerComponentName(VornhelmBuildingComponent* component)
{
    if (!component)
        return;
    const std::string& name = component->getName();
    const auto found = componentsByName.find(name);
    if (found != componentsByName.end() && found->second != component) {
        VornhelmBuildingComponent* other = found->second;
        component->setVisibleFrom(other->isVisible());
        darkenersShown.erase(other);
        for (auto it = components.begin(); it != components.end(); ++it)
            if (it->second.get() == other) {
                components.erase(it);
                break;
            }
    }
    componentsByName[name] = component;
    // Non-persistent names are listed so that the next buildUp hides their items; persistent ones
    // are taken off that list.
    if (component->isPersist())
        hiddenAtBuild.erase(name);
    else
        hiddenAtBuild.insert(name);
}

// --- darkness and progress -------------------------------------------------------------------

void VornhelmBuilding::setDarkness(float value, bool keepFloor, bool keepCap)
{
    // The value is clamped between a floor and a cap. The floor is 0 or the current darkness; the
    // cap is 0.7 or the current darkness. Example: with darkness 0.5, setDarkness(0.9, false,
    // false) gives 0.7, and setDarkness(0.3, true, false) keeps 0.5.
    const float floor = keepFloor ? darkness : 0.0f;
    const float cap = keepCap ? darkness : kDarknessCap;
    darkness = value < floor ? floor : std::min(cap, value);
    engine::Component* rect = findItem(getDataClass()->darkenRect);
    if (!rect)
        return;
    rect->setAlpha(darkness);
    // The rect's visible flag follows whether any darkener is registered.
    if (darkenersShown.empty())
        rect->clearMaskFlags(engine::Component::FLAG_VISIBLE);
    else
        rect->setMaskFlags(engine::Component::FLAG_VISIBLE);
}

// Starts every time tier whose percent lies above the last whole percent reached and at or below
// the new one; the break expects the groups in rising percent. Example: a last mark of 20 and a
// fraction of 0.5 start the groups at 25 and 50, then stop at 75.
void VornhelmBuilding::setBuildProgress(float fraction)
{
    const float percent = fraction * 100.0f;
    // Going backwards puts the mark just under the new percent. A last mark of 60 and a fraction
    // of 0.3 give 29, so a group at exactly 30 starts again.
    if (static_cast<float>(lastBuildPercent) > percent)
        lastBuildPercent = static_cast<int>(percent - 0.1f);
    for (const auto& [groupPercent, group] : getDataClass()->timeTiers) {
        if (!(groupPercent > static_cast<float>(lastBuildPercent)))
            continue;
        if (percent < groupPercent)
            break;
        startGroup(group, kSettleTime);
    }
    lastBuildPercent = static_cast<int>(percent);
}

void VornhelmBuilding::advanceFinalGroup(float seconds)
{
    const auto& groups = getDataClass()->timeTiers;
    // The group keyed 101 lies beyond the 100 percent that a full fraction reaches.
    // setBuildProgress therefore never starts it, and it starts only here, timed by the given
    // seconds.
    const auto found = groups.find(101.0f);
    if (found != groups.end())
        startGroup(found->second, seconds);
}

// --- statues ---------------------------------------------------------------------------------------

bool VornhelmBuilding::raiseStatue(const std::string& tier)
{
    // An empty tier name means the current tier. Returns false when the tier is unknown, has no
    // bonus coins or lacks its bounds item.
    const std::string name = remapTierName(tier.empty() ? currentTierName : tier);
    const auto found = getDataClass()->tiers.find(name);
    if (found == getDataClass()->tiers.end())
        return false;
    const VornhelmBuildingTierClass& tierClass = *found->second;
    engine::Component* bounds = tierClass.bonusCoins > 0 ? findItem(tierClass.boundsComponent) : nullptr;
    if (!bounds)
        return false;
    // Bounds are refreshed and then shifted by the parent's position relative to the root, giving
    // the statue rectangle in that space.
    bounds->updateBounds();
    const engine::Rect<float>& box = bounds->getBounds();
    const engine::Vector2<float> offset =
        bounds->getParent() ? bounds->getParent()->getPositionIn(nullptr) : engine::Vector2<float>{0.0f, 0.0f};
    RefPtr<CoinStatue> statue = new CoinStatue;
    statue->coinsLeft = tierClass.bonusCoins;
    statue->coinsPerSecond = tierClass.coinsPerSecond;
    statue->left = box.left + offset.x;
    statue->top = box.top + offset.y;
    statue->right = box.right + offset.x;
    statue->bottom = box.bottom + offset.y;
    // A statue raised again replaces the earlier one of that name. Its pieces are recorded but not
    // saved here.
    statues[name] = statue;
    raisedStatues.insert(name);
    recordRankPieces(tierClass, name, kDefaultRank);
    return true;
}

sigslot::signal0& VornhelmBuilding::throwStatueCoins()
{
    // Earlier listeners are cut off. The caller connects to the returned signal, which the
    // throwing state emits when it exits.
    statuesDone.disconnectAll();
    changeState(throwingCoinsState.get());
    return statuesDone;
}

// --- pictures ------------------------------------------------------------------------------------

void VornhelmBuilding::makeImage(RefPtr<engine::Surface>& holder, int width, int height)
{
    // The holder stays null unless a surface could be made.
    holder = nullptr;
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return;
    const engine::Vector2<float> offset = mainOffset ? mainOffset->getPosition() : engine::Vector2<float>{0.0f, 0.0f};
    // The surface covers the 800×600 picture minus the main group's offset: an offset of (100, 50)
    // gives 700×550.
    const int surfaceWidth = std::max(0, kPictureWidth - static_cast<int>(offset.x));
    const int surfaceHeight = std::max(0, kPictureHeight - static_cast<int>(offset.y));
    RefPtr<engine::Surface> surface(engine->createSurface(surfaceWidth, surfaceHeight));
    if (!surface)
        return;
    surface->fill(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    holder = surface;
    if (auto* group = dynamic_cast<engine::Container*>(mainOffset.get())) {
        RefPtr<engine::DrawContext> context(engine->createDrawContext(surface.get()));
        if (context) {
            // A main group at zero alpha is drawn at full alpha and then set back to 0.
            const bool transparent = group->getAlpha() == 0.0f;
            if (transparent)
                group->setAlpha(1.0f);
            context->pushState();
            group->drawContent(context.get());
            context->popState();
            if (transparent)
                group->setAlpha(0.0f);
        }
    }
    const int drawnWidth = surface->getWidth();
    const int drawnHeight = surface->getHeight();
    // Scales the picture to fit within width×height while keeping its ratio. Example: 700×550 into
    // 350×300 takes min(300/550, 350/700), a scale of 0.5.
    if (drawnWidth > 0 && drawnHeight > 0) {
        const float scale = std::min(static_cast<float>(height) / static_cast<float>(drawnHeight),
                                     static_cast<float>(width) / static_cast<float>(drawnWidth));
        surface->resample(scale);
    }
}

// An unknown tier leaves the holder null; an unknown rank gives the plain building image.
void VornhelmBuilding::makeTierImage(const std::string& tier, const std::string& rank,
                                     RefPtr<engine::Surface>& holder, int width, int height)
{
    holder = nullptr;
    const std::string tierName = toLowerCopy(tier);
    const auto foundTier = getDataClass()->tiers.find(tierName);
    if (foundTier == getDataClass()->tiers.end())
        return;
    const auto foundRank = foundTier->second->ranks.find(rank);
    if (foundRank == foundTier->second->ranks.end()) {
        // Nothing of the rank to show: the building as it stands.
        makeImage(holder, width, height);
        return;
    }
    const VornhelmBuildingTierRankClass& rankClass = *foundRank->second;
    std::vector<engine::Component*> shown;
    for (const std::string& name : rankClass.mainComponents) {
        engine::Component* item = findItem(name);
        if (!item) {
            debugOut("MAINCOMPONENTS REFERENCING NON-EXISTENT COMPONENT \"%s\" IN TIER/PIECE \"%s\"/\"%s\"\n", name,
                     tierName, rank);
            continue;
        }
        const VornhelmBuildingComponentDesc* desc = findRankComponent(rankClass, name);
        // Described non-composite components are left as they are. Composite or undescribed ones
        // are shown at full alpha for the picture.
        if (desc && !desc->composite)
            continue;
        showItem(item);
        item->setAlpha(1.0f);
        shown.push_back(item);
    }
    makeImage(holder, width, height);
    // Every item shown for the picture is hidden afterwards.
    for (engine::Component* item : shown)
        hideItem(item);
}

// The argument carries the persist key.
AbstractClassInstance* makeVornhelmBuilding(VornhelmBuildingClass* buildingClass, void* argument)
{
    return new VornhelmBuilding(buildingClass, static_cast<engine::PersistKey*>(argument));
}
