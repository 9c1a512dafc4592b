// One running piece of a building: it drives a named item of the building's
// layout through its timeline (wait, fade in, stay, fade out), plays its
// sounds, effects and tooltip on the way, keeps the building's composite
// pieces and darken layer informed and records the piece's opacity so that
// the building looks the same when the game is resumed.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/RelativeValue.h"

#include <string>

namespace engine {
class Component;
}
class VornhelmBuilding;
class VornhelmBuildingComponentDesc;

class VornhelmBuildingComponent : public engine::Object {
public:
    // Elapsed time that puts a component past every moment of its timeline.
    static constexpr float kOverTime = 20000000.0f;
    // Past this elapsed time nothing is heard, spawned or shown any more.
    static constexpr float kSilentAfter = 10000.0f;
    // A first show this late is not made up for when the timeline ends.
    static constexpr float kLateShow = 1000.0f;
    // While hurried at or above these multipliers, sounds and effects are left out.
    static constexpr float kNoSoundsHurry = 11.0f;
    static constexpr float kNoEffectsHurry = 100.0f;
    // "saveatalpha" at or below this never saves.
    static constexpr float kNeverSave = -5000.0f;

    // Made for one description of a group started with the group time. The
    // description and the building outlive the component.
    VornhelmBuildingComponent(const VornhelmBuildingComponentDesc& desc, VornhelmBuilding& building, float groupTime);
    ~VornhelmBuildingComponent() override;
    VornhelmBuildingComponent(const VornhelmBuildingComponent&) = delete;
    VornhelmBuildingComponent& operator=(const VornhelmBuildingComponent&) = delete;

    // Moves the timeline on by seconds (already hurried); true when the
    // timeline is over and the component may go.
    bool update(float seconds);

    // The layout item's name, which is also the component's.
    const std::string& getName() const;
    // The driven layout item, or null when the layout has none of the name.
    engine::Component* getItem() const { return item.get(); }
    // Whether the last update left the piece showing.
    bool isVisible() const { return visible; }
    bool isPersist() const;
    // Takes over the visibility of the component this one replaces: the item
    // is shown, or hidden (mask and opacity 0).
    void setVisibleFrom(bool visibleNow);

    float getElapsed() const { return elapsed; }
    bool hasSpawned() const { return spawned; }
    bool hasEnded() const { return ended; }

    // A description's time for a group time: "%" makes it a fraction of the
    // group time, "-" the group time less it, "+" the group time plus it.
    static float resolveTime(const RelativeValue& value, float groupTime);

private:
    bool hurriedPast(float limit) const;
    void firstShow();
    void end();
    // Applies the opacity a to the item: composite set, darkeners, opacity,
    // shown or hidden, and the save at "saveatalpha".
    void applyOpacity(float a);

    const VornhelmBuildingComponentDesc& desc;
    float elapsed = 0.0f;
    float start = 0.0f;
    float kill = 0.0f;
    float fadeInEnd = 0.0f;
    float fadeOut = 0.0f;
    float soundAt = 0.0f;
    float fxAt = 0.0f;
    float tooltipAt = 0.0f;
    RefPtr<engine::Component> item;
    bool visible = false;
    bool wasVisible = false;
    bool spawned = false;
    bool ended = false;
    bool soundDone = false;
    bool fxDone = false;
    bool tooltipDone = false;
    bool inComposite = false;
    bool visibleAtCreation = false;
    bool reachedFull = false;
    bool savedAtAlpha = false;
    VornhelmBuilding& building;
};
