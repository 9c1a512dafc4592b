// A chapter's building: a screen layout of named pieces in the land's
// background that grows tier by tier as the player funds it. It plays the
// funding of a tier at a rank (pre-delay, rank, post-delay, tier done), runs
// the building components that fade its pieces, keeps its darkness, raises
// coin statues for bonus levels and throws their coins, stores which pieces
// stand and which statues are raised in its own key, and draws itself into
// small pictures for the building registries.
#pragma once

#include "engine/Object.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/sigslot.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/ILevelHost.h"
#include "source/tools/SceneObjectMixin.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Component;
class Surface;
} // namespace engine
namespace simplesound {
class SoundHandle;
}
class GenericScreen;
class IVornhelmChapter;
class VornhelmBuildingComponent;

class VornhelmBuilding : public VornhelmPersistedClassInstance<VornhelmBuildingClass>,
                         public SceneObjectMixin,
                         public sigslot::HasSlots,
                         public engine::Object {
public:
    // Stored under the running game's key (instance id "building").
    static constexpr int kPersistRoot = kPersistRootGameMgr;
    // A group time so long that every moment resolves at once.
    static constexpr float kSettleTime = 20000000.0f;
    // The group time of the tier's finish.
    static constexpr float kFinishTime = 31536000.0f;
    // Masked to hide a piece (visible, and the three drawing bits).
    static constexpr unsigned kHideMask = 45;

    // A raised statue of a bonus tier: the coins it throws onto the coin
    // scale before every normal level, how fast, and the scene rectangle it
    // throws them from.
    class CoinStatue : public engine::Object {
    public:
        int coinsLeft = 0;
        float coinsPerSecond = 0.0f;
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    // The base of the building's states.
    class BuildingState : public StaticState<VornhelmBuilding> {
    public:
        // The chapter's level starts: a tier that is done is put away.
        virtual void finishTier() {}
        // The chapter's building phase starts.
        virtual void begin() {}
        virtual const char* getDebugName() const { return "Invalid State!"; }
        virtual std::string getDebugText() { return {}; }
        virtual void onTooltipShown() {}
        // Sets hurried.
        virtual void skip();
    };

    // Bound to the class and its own key (may be null in tests): builds the
    // layout, builds the building up, and restores its statues and pieces.
    VornhelmBuilding(VornhelmBuildingClass* buildingClass, engine::PersistKey* key);
    ~VornhelmBuilding() override;
    VornhelmBuilding(const VornhelmBuilding&) = delete;
    VornhelmBuilding& operator=(const VornhelmBuilding&) = delete;

    // --- driven by the chapter ---------------------------------------------------------
    void update(float seconds);
    // The tier (remapped for bonus tiers) and rank ("" is "__default") the
    // next funding builds; an unknown tier stops the program.
    void setTier(const std::string& tier, const std::string& rank);
    // The ranks of a tier in rank-name order (none for an unknown tier).
    void getTierRanks(const std::string& tier, std::vector<ILevelHost::RankRecord>& out);
    // Records the rank's main and anti pieces (when both name one), then saves.
    void commitTier(const std::string& tier, const std::string& rank);
    void setDarkness(float value, bool keepFloor, bool keepCap);
    float getDarkness() const { return darkness; }
    void setBuildProgress(float fraction);
    void advanceFinalGroup(float seconds);
    // Raises the statue of a bonus tier ("" is the current tier); true when
    // one was raised.
    bool raiseStatue(const std::string& tier);
    // Starts throwing the statues' coins; the signal (its old connections
    // dropped) fires when all are thrown.
    sigslot::signal0& throwStatueCoins();
    // A picture of the whole building fitted into width by height (the
    // holder keeps it; empty when there is nothing to draw).
    void makeImage(RefPtr<engine::Surface>& holder, int width, int height);
    // A picture with the rank's main pieces shown; none for an unknown tier.
    void makeTierImage(const std::string& tier, const std::string& rank, RefPtr<engine::Surface>& holder, int width,
                       int height);
    bool isIdle() const { return idle; }
    VornhelmBuildingTierClass* getCurrentTier() const { return currentTier.get(); }
    const std::string& getCurrentTierName() const { return currentTierName; }
    // Null until the chapter first resets the building.
    BuildingState* getCurrentState() const;
    // Enters a state, logging "STATE building <class>: <state>" while the log is on.
    void changeState(BuildingState* state);
    // Starts one group of component descriptions with the group time.
    void startGroup(const VornhelmBuildingClass::Components& group, float groupTime);
    // Hides the pieces hidden at build, drops the components and starts the
    // root group again (visibility of named pieces kept).
    void buildUp();
    // Writes the statues, pieces and composite pieces, then seals.
    void save();
    GenericScreen* getScreen() const { return screen.get(); }
    // The layout's action: "ok" hurries.
    void onAction(const std::string& action);

    // --- what the building components use ------------------------------------------------
    bool isHurried() const { return hurried; }
    void setHurried() { hurried = true; }
    float getHurryMult() const;
    // Joins the sounds started at the next update (dropped while hurried).
    void queueSound(const std::string& name);
    // The building layout's item of that name, or null.
    engine::Component* findItem(const std::string& name);
    // Records a piece at that opacity (and as composite), then saves.
    void savePiece(const std::string& name, float opacity, bool composite);
    void addCompositeItem(const std::string& name, engine::Component* item);
    void removeCompositeItem(const std::string& name);
    void addDarkener(VornhelmBuildingComponent* component);
    void removeDarkener(VornhelmBuildingComponent* component);
    // The component becomes the one of its name (replacing another, whose
    // item's visibility it takes); a persist piece leaves the set hidden at
    // build, any other joins it.
    void registerComponentName(VornhelmBuildingComponent* component);

    // The chapter, or the running game's current chapter while none is set.
    IVornhelmChapter* owningChapter() const;

    // Hides an item (mask 45, opacity 0) or shows it.
    static void hideItem(engine::Component* item);
    static void showItem(engine::Component* item);

    // --- members ----------------------------------------------------------------------------
    // The chapter that owns the building (not counted; it outlives the
    // building); until it is set, the running game's current chapter.
    IVornhelmChapter* chapter = nullptr;
    RefPtr<GenericScreen> screen;
    bool hurried = false;
    RefPtr<VornhelmBuildingTierClass> currentTier;
    std::string currentTierName;
    // Live components by creation order.
    std::map<int, RefPtr<VornhelmBuildingComponent>> components;
    std::map<std::string, VornhelmBuildingComponent*> componentsByName;
    int nextComponentKey = 0;
    float buildTime = 0.0f;
    std::set<std::string> hiddenAtBuild;
    std::map<std::string, RefPtr<engine::Component>> compositeItems;
    std::string rankName;
    sigslot::signal0 statuesDone;
    std::map<std::string, RefPtr<CoinStatue>> statues;
    int lastBuildPercent = 0;
    std::set<VornhelmBuildingComponent*> darkenersShown;
    RefPtr<engine::Component> mainOffset;
    RefPtr<engine::Component> compositeAttach;
    bool idle = false;
    float darkness = 0.0f;
    std::map<std::string, std::string> pieces;
    std::set<std::string> raisedStatues;
    std::set<std::string> compositeComponents;
    std::set<RefPtr<simplesound::SoundHandle>> sounds;
    std::set<std::string> soundQueue;
    sigslot::signal0 tierDone;

    std::unique_ptr<BuildingState> idleState;
    std::unique_ptr<BuildingState> preRankDelayState;
    std::unique_ptr<BuildingState> doingRankState;
    std::unique_ptr<BuildingState> postRankDelayState;
    std::unique_ptr<BuildingState> tierDoneState;
    std::unique_ptr<BuildingState> throwingCoinsState;
    StaticStateMachine<VornhelmBuilding> stateMachine{this};

private:
    // The tier name lower-cased and, for a bonus tier, given the variant of
    // the chapter's bonus level.
    std::string remapTierName(const std::string& tier) const;
    // Records the rank's main and anti pieces (no save).
    void recordRankPieces(const VornhelmBuildingTierClass& tier, const std::string& tierName,
                          const std::string& rank);
    void recordPiece(const std::string& name, float opacity, bool composite);
    void restorePiece(const std::string& name, const std::string& opacity);
    void load();
    void onPaused(bool paused);
};

// The building's factory (the "VornhelmBuildingClass" slot's maker): a
// building of the class under the key passed as the argument.
AbstractClassInstance* makeVornhelmBuilding(VornhelmBuildingClass* buildingClass, void* argument);
