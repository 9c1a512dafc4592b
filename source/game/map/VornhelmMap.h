// The world map between chapters: a screen layout of the valley with its
// building sites (keypoints), the statues bonus levels raise, and the
// commenting character as a marker that walks a motion path from site to
// site. It reveals a finished chapter's building, walks on to the next site
// and waits for "ok"; in the chapter select the player clicks a site to walk
// there and clicks it again to confirm. It remembers which sites stand
// ("showkeypoints") and which bonus levels were reached ("bonuslevels") in
// its persisted key, and logs its states ("STATE map: <state>").
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmMapClass.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/IVornhelmMap.h"
#include "source/tools/SceneObjectMixin.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
class Container;
class PersistKey;
} // namespace engine
namespace simplesound {
class SoundHandle;
}
class AnimatedImage;
class GenericScreen;
class IBuildingCompRegistry;
class MapKeypoint;

class VornhelmMap : public engine::Object,
                    public VornhelmPersistedClassInstance<VornhelmMapClass>,
                    public SceneObjectMixin,
                    public IVornhelmMap,
                    public sigslot::HasSlots {
public:
    // A second click on the current site within this time confirms it.
    static constexpr float kSelectCooldown = 0.5f;
    // While the player asks to leave, walks and reveals run this much faster.
    static constexpr float kHurryFactor = 10.0f;
    // The walking sound fades out over this time when a walk ends.
    static constexpr float kWalkSoundFadeOut = 0.5f;
    // The layout's text of the world completion and the button that only the
    // chapter select shows.
    static constexpr const char* kCompletionText = "worldcompletepct";
    static constexpr const char* kReturnButton = "returntomainmenubutton";
    static constexpr const char* kMarkerContainer = "midasmovecontainer";

    // The base of the map's eight states.
    class MapState : public StaticState<VornhelmMap> {
    public:
        // Only Showing starts a reveal.
        virtual void revealBuilding() {}
        virtual const char* getDebugName() const = 0;
        virtual std::string getDebugText() { return {}; }
        // The name logged on entry ("STATE map: <name>").
        virtual const char* name() const = 0;
    };
    class DormantState;
    class FadingInState;
    class ShowingState;
    class RevealBuildingState;
    class PreMoveDelayState;
    class MovingState;
    class PostMoveDelayState;
    class FadingOutState;

    // Builds the map of the class and restores it from the key (which may be
    // null). A class without a motion path stops here:
    // MAP CLASS <name> HAS NO MOTION PATH.
    VornhelmMap(VornhelmMapClass* mapClass, engine::PersistKey* key);
    ~VornhelmMap() override;
    VornhelmMap(const VornhelmMap&) = delete;
    VornhelmMap& operator=(const VornhelmMap&) = delete;

    // --- IVornhelmMap --------------------------------------------------------------------
    void open() override;
    void update(float seconds) override;
    void setCurrentChapter(const std::string& chapter) override;
    std::string currentChapter() override;
    void setTargetKeypoint(const std::string& keypoint) override;
    std::string keypointForChapter(const std::string& chapter) override;
    void markChapterShown(const std::string& chapter) override;
    void markCurrentKeypointShown() override;
    std::vector<std::string> getShownKeypoints() override { return shownKeypoints_; }
    void revealBuilding() override;
    void setBuildingCompRegistry(IBuildingCompRegistry* registry) override;
    void buildChapterWithRegistry(const std::string& chapter, IBuildingCompRegistry* registry) override;
    void resetChapterKeypoint(const std::string& chapter) override;
    void addBonusLevel(const std::string& name) override;
    std::vector<std::string> getReachedBonusLevels() override { return bonusLevels_; }
    engine::Component* getMapItem() override { return getSceneItem(); }
    float getOpacity() override;

    // --- the map's own operations ----------------------------------------------------------
    // The site (lower-cased) becomes current and the marker stands on it;
    // a name that is no site changes nothing.
    void setCurrentKeypoint(const std::string& name);
    // The chapter of the site in the current game mode's timing; a name that
    // is no site stops the program.
    std::string chapterOfKeypoint(const std::string& name);
    // The site is stored as standing and built at once (without sound); a
    // name that is no site is logged and changes nothing.
    void markKeypointShown(const std::string& name);
    // The site runs its whole reveal in four long steps, silently.
    void buildKeypointNow(const std::string& name);
    // The layout's actions: "ok", "returntomain", "<site>_select", "escapekey".
    void onAction(const std::string& action);
    // The marker: the jump while it plays, the walk while the marker is
    // under way, else standing and facing the current site.
    void placeMarker();
    // Turns the marker towards the point (in the scene's coordinates).
    void face(const engine::Vector2<float>& point);
    // The marker faces the current site's ruin.
    void faceCurrentKeypoint();
    // Every site's select button follows the flag (only built sites take it).
    void setKeypointsSelectable(bool selectable);
    // The reached bonus level raises its statue rank when no higher rank of
    // that statue shows.
    void updateStatues(const std::string& bonusLevel);
    // The world completion: total world points over the available ones, in
    // percent (rounded); 0 without points to divide by.
    static int completionPercent(int64_t totalPoints, int64_t availablePoints);
    // Enters a state, logging "STATE map: <name>" while the log is on.
    void changeState(MapState* state);

    // --- reads -------------------------------------------------------------------------------
    MapState* getCurrentState() const;
    // The current state's logged name ("" before the first open).
    const char* getStateName() const;
    GenericScreen* getScreen() const { return screen_.get(); }
    MapKeypoint* getKeypoint(const std::string& name) const;
    MapKeypoint* getCurrentKeypoint() const { return getKeypoint(currentKeypoint_); }
    const std::string& getCurrentKeypointName() const { return currentKeypoint_; }
    // The marker's place and goal as path parameters (0 to 1).
    float getPathPosition() const { return position_; }
    float getPathTarget() const { return target_; }
    bool isExitRequested() const { return exitRequested_; }
    void setExitRequested(bool requested) { exitRequested_ = requested; }
    bool areSoundsOn() const { return soundsOn_; }
    float getSelectCooldown() const { return selectCooldown_; }
    IBuildingCompRegistry* getBuildingCompRegistry() const { return registry_.get(); }
    engine::Container* getMarkerContainer() const { return markerContainer_.get(); }
    AnimatedImage* getWalkMarker() const { return walkMarker_.get(); }
    AnimatedImage* getJumpMarker() const { return jumpMarker_.get(); }
    AnimatedImage* getRevealMarker() const { return revealMarker_.get(); }
    // The jump the player's pick starts is still playing.
    bool isJumping() const;
    // Only that marker shows (null hides all three).
    void showOnlyMarker(AnimatedImage* marker);

    std::unique_ptr<MapState> dormantState;
    std::unique_ptr<MapState> fadingInState;
    std::unique_ptr<MapState> showingState;
    std::unique_ptr<MapState> revealBuildingState;
    std::unique_ptr<MapState> preMoveDelayState;
    std::unique_ptr<MapState> movingState;
    std::unique_ptr<MapState> postMoveDelayState;
    std::unique_ptr<MapState> fadingOutState;
    // Entered when a walk arrives.
    MapState* stateAfterWalk = nullptr;

private:
    AnimatedImage* makeMarker(const std::string& animation, int32_t mode);
    void readShownKeypoints();
    void readBonusLevels();
    void writeList(const char* name, const std::vector<std::string>& list);
    void walk(float seconds);
    void updateWalkingSound();
    void stopWalkingSound(bool fade);
    void showWorldCompletion();
    bool isReturnButtonShown();
    void requestReturnToMain();
    void selectKeypoint(const std::string& keypoint);
    void setItemShown(engine::Component* item, bool shown);
    void logSkipped(const char* what, const std::string& name);

    RefPtr<GenericScreen> screen_;
    RefPtr<engine::Container> markerContainer_;
    RefPtr<AnimatedImage> walkMarker_;
    RefPtr<AnimatedImage> jumpMarker_;
    RefPtr<AnimatedImage> revealMarker_;
    std::string currentKeypoint_;
    float position_ = 0.0f;
    float target_ = 0.0f;
    bool firstTarget_ = true;
    bool exitRequested_ = false;
    // Lower-case site name -> site.
    std::map<std::string, RefPtr<MapKeypoint>> keypoints_;
    std::vector<std::string> shownKeypoints_;
    std::vector<std::string> bonusLevels_;
    RefPtr<IBuildingCompRegistry> registry_;
    bool soundsOn_ = true;
    RefPtr<simplesound::SoundHandle> walkingSound_;
    float selectCooldown_ = -1.0f;
    StaticStateMachine<VornhelmMap> stateMachine_{this};
};
