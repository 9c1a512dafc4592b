// One building site of the world map: a ruin while its chapter is unfinished;
// when revealed, a short building animation (the ruin fades out, the
// building's picture fades in, effect particles pulse once); then a built
// site whose select button the player may click. It has a fixed place on the
// map's motion path, where the walking marker stops for it. The map makes
// one per "keypoint" of its class, updates it every frame and drives it.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "source/data/MapKeypointDesc.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
class Container;
class Image;
} // namespace engine
class ParticleSystem;
class VornhelmMap;

class MapKeypoint : public engine::Object {
public:
    // The path parameter before it is first asked for.
    static constexpr float kUnknownParameter = -1.0f;
    // The delays of a reveal while the player asks to leave.
    static constexpr float kHurriedDelay = 0.01f;

    // The base of the five states.
    class KeypointState : public StaticState<MapKeypoint> {
    public:
        // Outside Built and Done the select button never takes clicks.
        virtual void setSelectable(bool selectable);
        virtual bool isDone() const { return false; }
        virtual const char* name() const = 0;
    };
    class KeypointRubble;
    class KeypointPreBuildDelay;
    class KeypointBuilding;
    class KeypointBuilt;
    class KeypointDone;

    // Finds its button, ruin, picture group, faded items and particle
    // systems in the map's screen; the map then puts it in Rubble.
    MapKeypoint(const MapKeypointDesc& desc, const std::string& name, VornhelmMap* map);
    ~MapKeypoint() override;
    MapKeypoint(const MapKeypoint&) = delete;
    MapKeypoint& operator=(const MapKeypoint&) = delete;

    // The place on the map's path nearest to the "nearestpoint" item,
    // computed once.
    float getPathParameter();

    // The map changes the state directly.
    void enterRubble();
    void enterPreBuildDelay();
    // The current state's update.
    void update(float seconds);
    void setSelectable(bool selectable);
    bool isDone() const;
    // The current state's name ("" before the first state).
    const char* getStateName() const;

    // The building's picture from the map's registry, centred in the
    // picture group (a picture shown before is taken away first).
    void attachBuildingImage();
    // Takes the building's picture away.
    void dropBuildingImage();
    // The building animation at fraction c of its time (0 to 1).
    void applyBuildProgress(float c);

    const std::string& getName() const { return name_; }
    const MapKeypointDesc& getDesc() const { return desc_; }
    VornhelmMap* getMap() const { return map_; }
    engine::Component* getSelectButton() const { return selectButton_.get(); }
    engine::Component* getPreBuildComponent() const { return preBuild_.get(); }
    engine::Container* getPostAttach() const { return postAttach_.get(); }
    engine::Image* getBuildingImage() const { return buildingImage_.get(); }
    const std::vector<RefPtr<engine::Component>>& getFadeInComponents() const { return fadeIns_; }
    const std::vector<RefPtr<ParticleSystem>>& getEffectSystems() const { return effects_; }

    std::unique_ptr<KeypointState> rubbleState;
    std::unique_ptr<KeypointState> preBuildDelayState;
    std::unique_ptr<KeypointState> buildingState;
    std::unique_ptr<KeypointState> builtState;
    std::unique_ptr<KeypointState> doneState;

    void changeState(KeypointState* state);
    KeypointState* getCurrentState() const;

private:
    MapKeypointDesc desc_;
    std::string name_;
    VornhelmMap* map_;  // not counted: the map owns its keypoints
    RefPtr<engine::Component> selectButton_;
    RefPtr<engine::Component> preBuild_;
    RefPtr<engine::Container> postAttach_;
    RefPtr<engine::Image> buildingImage_;
    float pathParameter_ = kUnknownParameter;
    std::vector<RefPtr<engine::Component>> fadeIns_;
    std::vector<RefPtr<ParticleSystem>> effects_;
    StaticStateMachine<MapKeypoint> stateMachine_{this};
};
