/*
 * Runs one building site of the world map as a five-state machine: Rubble, then PreBuildDelay,
 * Building, Built and Done, each state handing over to the next when its delay ends. The keypoint
 * looks up its layout items once, in the constructor, and the states only change those items'
 * opacity, visibility and interactivity. Building drives applyBuildProgress every frame and,
 * through attachBuildingImage, shows the picture the map's registry holds for the keypoint's
 * chapter. Done is the only state reporting isDone, which the map waits for during a reveal. Only
 * Built and Done let the select button take clicks; the other states force it off.
 */
#include "source/game/map/MapKeypoint.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/Image.h"
#include "engine/Params.h"
#include "engine/Surface.h"
#include "resources/ParticleSystem.h"
#include "resources/Path.h"
#include "source/game/IBuildingCompRegistry.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/StateTemplates.h"
#include "source/game/map/VornhelmMap.h"
#include "ui/GenericScreen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Keeps an opacity or progress value within 0 to 1.
float clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Null when the keypoint has no map, so callers fall back to built-in delays.
const VornhelmMapClass* mapClassOf(const MapKeypoint* keypoint)
{
    return keypoint->getMap() ? keypoint->getMap()->getDataClass() : nullptr;
}

// False without a map; true while the player has asked to leave the map, which shortens the
// reveal.
bool exitRequested(const MapKeypoint* keypoint)
{
    return keypoint->getMap() && keypoint->getMap()->isExitRequested();
}

} // namespace

// --- states --------------------------------------------------------------------------------------

void MapKeypoint::KeypointState::setSelectable(bool)
{
    // The base version ignores the request and always turns the button off, so a site still being
    // built cannot be picked.
    if (engine::Component* button = getOwner()->getSelectButton())
        button->setInteractive(false);
}

class MapKeypoint::KeypointRubble : public KeypointState {
public:
    void enter() override
    {
        MapKeypoint* keypoint = getOwner();
        // Particles and fade-in items start fully transparent, and the ruin is unmasked and fully
        // opaque, which restores the look before any reveal.
        for (const RefPtr<ParticleSystem>& system : keypoint->getEffectSystems())
            system->setAlpha(0.0f);
        for (const RefPtr<engine::Component>& item : keypoint->getFadeInComponents())
            item->setAlpha(0.0f);
        if (engine::Component* ruin = keypoint->getPreBuildComponent()) {
            ruin->clearMaskFlags(engine::Component::FLAG_VISIBLE);
            ruin->setAlpha(1.0f);
        }
        if (engine::Component* button = keypoint->getSelectButton())
            button->setInteractive(false);
        // A ruin again: the picture of the last reveal goes, so that the next
        // reveal does not stack a second one on it.
        keypoint->dropBuildingImage();
    }
    const char* name() const override { return "Rubble"; }
};

class MapKeypoint::KeypointPreBuildDelay : public DelayState<KeypointState> {
public:
    void enter() override
    {
        const VornhelmMapClass* mapClass = mapClassOf(getOwner());
        // A hurried reveal waits only kHurriedDelay; otherwise the class's preBuildDelay applies,
        // or 1 second when there is no map class.
        delay = exitRequested(getOwner()) ? kHurriedDelay : (mapClass ? mapClass->preBuildDelay : 1.0f);
        elapsed = 0.0f;
    }
    // Once the delay is over, the building animation starts.
    void done() override { getOwner()->changeState(getOwner()->buildingState.get()); }
    const char* name() const override { return "PreBuildDelay"; }
};

class MapKeypoint::KeypointBuilding : public DelayState<KeypointState> {
public:
    void enter() override
    {
        MapKeypoint* keypoint = getOwner();
        const VornhelmMapClass* mapClass = mapClassOf(keypoint);
        // The sound is skipped while the map has its sounds off, as it does when it builds sites
        // instantly on load.
        if (mapClass && keypoint->getMap()->areSoundsOn())
            if (IVornhelmApp* app = getVornhelmApp())
                app->playSound(mapClass->buildingSound, 1.0f, 1.0f);
        // The class's revealTime gives the animation's length, or 3 seconds without a class; the
        // building's picture is put in place before the first frame.
        delay = mapClass ? mapClass->revealTime : 3.0f;
        elapsed = 0.0f;
        keypoint->attachBuildingImage();
    }
    void update(float seconds) override
    {
        MapKeypoint* keypoint = getOwner();
        // While the player leaves, time runs VornhelmMap::kHurryFactor times faster.
        const float step = exitRequested(keypoint) ? seconds * VornhelmMap::kHurryFactor : seconds;
        // Elapsed time is clamped to the delay, so progress never passes 1. For example, with a 3
        // s delay a single 5 s step gives elapsed 3 and progress 1, and the state finishes in that
        // same call.
        elapsed = std::min(elapsed + step, delay);
        // The animation's last picture is drawn before the state moves on, so
        // that a reveal in one long step still ends with the ruin gone.
        keypoint->applyBuildProgress(delay > 0.0f ? elapsed / delay : 1.0f);
        if (delay <= elapsed)
            done();
    }
    void done() override
    {
        MapKeypoint* keypoint = getOwner();
        // Final look: particles hidden again and fade-in items fully opaque. The ruin was already
        // brought to opacity 0 by the last applyBuildProgress(1).
        for (const RefPtr<ParticleSystem>& system : keypoint->getEffectSystems())
            system->setAlpha(0.0f);
        for (const RefPtr<engine::Component>& item : keypoint->getFadeInComponents())
            item->setAlpha(1.0f);
        keypoint->changeState(keypoint->builtState.get());
    }
    const char* name() const override { return "Building"; }
};

class MapKeypoint::KeypointBuilt : public DelayState<KeypointState> {
public:
    void enter() override
    {
        MapKeypoint* keypoint = getOwner();
        VornhelmMap* map = keypoint->getMap();
        const VornhelmMapClass* mapClass = mapClassOf(keypoint);
        // Reapplies the class's building-select rule to every keypoint of the map, this one
        // included, so a finished site's button becomes clickable when the class allows it.
        if (map && mapClass)
            map->setKeypointsSelectable(mapClass->allowBuildingSelect);
        // The pause after building, cut to kHurriedDelay while leaving, or 1 second without a
        // class.
        delay = exitRequested(keypoint) ? kHurriedDelay : (mapClass ? mapClass->postBuildDelay : 1.0f);
        elapsed = 0.0f;
    }
    void setSelectable(bool selectable) override
    {
        if (engine::Component* button = getOwner()->getSelectButton())
            button->setInteractive(selectable);
    }
    void done() override { getOwner()->changeState(getOwner()->doneState.get()); }
    const char* name() const override { return "Built"; }
};

class MapKeypoint::KeypointDone : public KeypointState {
public:
    // Like Built, Done follows the requested selectability, not the base rule.
    void setSelectable(bool selectable) override
    {
        if (engine::Component* button = getOwner()->getSelectButton())
            button->setInteractive(selectable);
    }
    // The only state that reports done, so the map's reveal waits until the whole chain has run.
    bool isDone() const override { return true; }
    const char* name() const override { return "Done"; }
};

// --- the keypoint --------------------------------------------------------------------------------

MapKeypoint::MapKeypoint(const MapKeypointDesc& desc, const std::string& name, VornhelmMap* map)
    : desc_(desc), name_(name), map_(map)
{
    // All five states are made before the screen lookups, so a keypoint without a map or screen
    // can still change state; its item getters then return null, and every state checks for null.
    rubbleState = std::make_unique<KeypointRubble>();
    preBuildDelayState = std::make_unique<KeypointPreBuildDelay>();
    buildingState = std::make_unique<KeypointBuilding>();
    builtState = std::make_unique<KeypointBuilt>();
    doneState = std::make_unique<KeypointDone>();

    GenericScreen* screen = map ? map->getScreen() : nullptr;
    if (!screen)
        return;
    // Names that match nothing leave the pointer null. The ruin, the picture group and the button
    // are each optional.
    selectButton_ = screen->findComponent(desc.selectButton);
    preBuild_ = screen->findComponent(desc.preComponentName);
    postAttach_ = screen->findGroup(desc.postAttach);
    // Names that find nothing in the layout are left out.
    for (const std::string& itemName : desc.fadeInAttaches)
        if (engine::Component* item = screen->findComponent(itemName))
            fadeIns_.emplace_back(item);
    // Only items that really are particle systems are kept; other component types with those names
    // are ignored.
    for (const std::string& itemName : desc.conFxAttaches)
        if (auto* system = dynamic_cast<ParticleSystem*>(screen->findComponent(itemName)))
            effects_.emplace_back(system);
}

MapKeypoint::~MapKeypoint()
{
    // Takes the building's picture out of its group, so that the group does not keep showing it
    // after the keypoint is gone.
    dropBuildingImage();
}

float MapKeypoint::getPathParameter()
{
    // The parameter is computed once and cached; kUnknownParameter marks "not asked yet".
    if (pathParameter_ != kUnknownParameter)
        return pathParameter_;
    const VornhelmMapClass* mapClass = mapClassOf(this);
    const Path* path = mapClass ? mapClass->spline.get() : nullptr;
    engine::Vector2<float> point;
    if (map_ && map_->getScreen())
        if (engine::Component* nearest = map_->getScreen()->findComponent(desc_.nearestPoint))
            point = nearest->getPositionIn(map_->getScreen());
    // Without a map class or a path, the parameter is 0.
    pathParameter_ = path ? path->closestParameter(point) : 0.0f;
    return pathParameter_;
}

void MapKeypoint::changeState(KeypointState* state)
{
    stateMachine_.changeState(state);
}

MapKeypoint::KeypointState* MapKeypoint::getCurrentState() const
{
    // The static_cast holds because only KeypointState objects are ever passed to changeState.
    return static_cast<KeypointState*>(stateMachine_.getCurrentState());
}

void MapKeypoint::enterRubble()
{
    changeState(rubbleState.get());
}

void MapKeypoint::enterPreBuildDelay()
{
    changeState(preBuildDelayState.get());
}

void MapKeypoint::update(float seconds)
{
    if (KeypointState* state = getCurrentState())
        state->update(seconds);
}

void MapKeypoint::setSelectable(bool selectable)
{
    if (KeypointState* state = getCurrentState())
        state->setSelectable(selectable);
}

bool MapKeypoint::isDone() const
{
    const KeypointState* state = getCurrentState();
    // False before the first state is set.
    return state && state->isDone();
}

const char* MapKeypoint::getStateName() const
{
    const KeypointState* state = getCurrentState();
    return state ? state->name() : "";
}

void MapKeypoint::attachBuildingImage()
{
    // Any earlier picture is removed first, so repeated reveals never stack pictures. Without a
    // registry or a picture group, the site stays without one.
    dropBuildingImage();
    IBuildingCompRegistry* registry = map_ ? map_->getBuildingCompRegistry() : nullptr;
    if (!registry || !postAttach_)
        return;
    std::string wreath;
    int points = 0;
    // The registry is queried by the chapter this keypoint stands for; the wreath and points it
    // returns are not used here.
    engine::Surface* picture = registry->lookup(map_->chapterOfKeypoint(name_), wreath, points);
    if (!picture)
        return;
    // The picture's pivot is centred, so it sits centred on the group's origin.
    picture->setPivotAnchor(engine::PIVOT_CENTER);
    // The building stands on the parchment: what lies around it is clear.
    picture->setAlphaMode(engine::ALPHA_BLEND, 0);
    buildingImage_ = new engine::Image(picture);
    postAttach_->addChild(buildingImage_.get());
}

void MapKeypoint::dropBuildingImage()
{
    // Does nothing when no picture is shown, so calling it repeatedly (as Rubble's enter and the
    // destructor both do) is harmless.
    if (!buildingImage_)
        return;
    // The picture is detached from its parent before the reference is dropped.
    if (engine::Container* parent = buildingImage_->getParent())
        parent->removeChild(buildingImage_.get());
    buildingImage_ = nullptr;
}

void MapKeypoint::applyBuildProgress(float c)
{
    // The particles pulse once: (1 − cos 2πc)/2 gives 0 at c = 0, 1 at c = 0.5 and 0 again at c =
    // 1.
    const float pulse = clamp01((1.0f - std::cos(kTwoPi * c)) / 2.0f);
    for (const RefPtr<ParticleSystem>& system : effects_)
        system->setAlpha(pulse);
    // The fade runs from -0.5 to 1: the building stays unseen for the first
    // third while the ruin is still whole.
    const float fade = -0.5f + 1.5f * c;
    for (const RefPtr<engine::Component>& item : fadeIns_)
        item->setAlpha(clamp01(fade));
    // The ruin mirrors the fade: 1 − fade stays at or above 1 until c = 1/3, drops to 0.5 at c =
    // 2/3, and reaches 0 at c = 1.
    if (preBuild_)
        preBuild_->setAlpha(clamp01(1.0f - fade));
}
