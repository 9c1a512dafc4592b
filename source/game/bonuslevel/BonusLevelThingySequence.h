// The timetable of a bonus level's Playing state: at the times of its own
// clock it makes thingies from its class's definitions at attach points of
// the level screen, sends mouse presses and releases to them, counts the
// collectables that land in the pot (the clicked count) and the thingies
// meant to be collected (the total), and reports the end once the timetable
// is used up and no thingy is left. Made by BonusLevelThingySequenceClass;
// the level sets its IBonusGameLevel and clock speed, attaches the scene
// item and updates it every frame.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/tools/SceneObjectMixin.h"

#include <set>
#include <string>
#include <vector>

namespace engine {
class Component;
}
class BonusLevelThingy;
class BonusLevelThingyClass;
class IBonusGameLevel;
class Path;

class BonusLevelThingySequence : public sigslot::HasSlots,
                                 public engine::Object,
                                 public VornhelmClassInstance<BonusLevelThingySequenceClass>,
                                 public SceneObjectMixin {
public:
    // The clicked count never rises above this.
    static constexpr int kMaxClickedCount = 99;

    // Listens to the engine's four mouse-button signals.
    explicit BonusLevelThingySequence(BonusLevelThingySequenceClass* sequenceClass);
    // Stops listening and lets the live thingies go.
    ~BonusLevelThingySequence() override;
    BonusLevelThingySequence(const BonusLevelThingySequence&) = delete;
    BonusLevelThingySequence& operator=(const BonusLevelThingySequence&) = delete;

    // The level the thingies ask for the pot, texts, effects and play area
    // (not counted).
    void setLevel(IBonusGameLevel* level) { level_ = level; }
    IBonusGameLevel* getLevel() const { return level_; }
    // The speed of the sequence's clock (1: real time).
    void setTimeMultiplier(float multiplier) { timeMultiplier_ = multiplier; }
    float getTimeMultiplier() const { return timeMultiplier_; }
    int getClickedCount() const { return clickedCount_; }
    void setClickedCount(int count) { clickedCount_ = count; }
    int getTotalCount() const { return totalCount_; }
    void setTotalCount(int count) { totalCount_ = count; }

    // Advances the clock, fires the events now due, updates the thingies and
    // drops the finished ones; true once no time is left and no thingy lives.
    bool update(float dt);
    // The timetable events not fired yet.
    int getRemainingCount() const;
    // The level screen's clicked-count text shows the clicked count.
    void refreshClickedText();

    // --- what the thingies ask of their sequence --------------------------------
    // Makes a thingy of the definition at the start component (when given)
    // on the path: a star made at once goes to the click-frenzy meter, a
    // parabolic one flies into the pot, any other counts towards the total
    // when it counts items; a kept one joins the live thingies in the
    // sequence's item. A thingy that is not secondary fires its score events
    // where it appears, suffixed "_2" or "_3" for one or more other hits.
    // The new thingy, or null when none is kept.
    BonusLevelThingy* spawn(BonusLevelThingyClass* definition, engine::Component* start, Path* path, bool secondary,
                            int otherHits);
    // The definition of that name, or null.
    BonusLevelThingyClass* findDefinition(const std::string& name) const;
    // A landed collectable: +1 (at most 99), or -1 for a nasty one (not below 0).
    void onCollectableLanded(bool nasty);
    // The component of the level screen of that name, or null.
    engine::Component* findScreenComponent(const std::string& name) const;

    // The live thingies, oldest first.
    const std::vector<RefPtr<BonusLevelThingy>>& getLiveThingies() const { return live_; }

    // Every press and release of either button: hit-tests the live thingies.
    void onMouseButton(const engine::Vector2<int>& point);

private:
    void fireEvent(const BonusLevelThingyEvent& event);
    // placeAtStart: the thingy is placed at the start component even when
    // that is missing (a named attach point the screen lacks).
    BonusLevelThingy* spawn(BonusLevelThingyClass* definition, engine::Component* start, Path* path, bool secondary,
                            int otherHits, bool placeAtStart);

    std::set<float>::const_iterator nextTime_;
    float clock_ = 0.0f;
    // Kept in spawn order, so that the main hit of a click is the oldest
    // thingy under it.
    std::vector<RefPtr<BonusLevelThingy>> live_;
    IBonusGameLevel* level_ = nullptr;
    int clickedCount_ = 0;
    float timeMultiplier_ = 1.0f;
    int totalCount_ = 0;
};
