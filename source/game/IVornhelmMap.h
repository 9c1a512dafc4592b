// The world map as the game mode and the game manager reach it: the keypoint
// of a chapter, the chapters shown, the bonus levels reached, opening it for
// the chapter select, its signals and its scene item. The campaign's map
// implements it; the game mode restores it as "global" under its own root.
#pragma once

#include "engine/Interface.h"
#include "engine/sigslot.h"

#include <set>
#include <string>
#include <vector>

namespace engine {
class Component;
}
class IBuildingCompRegistry;

class IVornhelmMap : public virtual engine::Interface {
public:
    // The key prefix of a stored map: its objects live under the sub-key
    // "vornhelmmap:" + instance id of their root.
    static constexpr const char* kPersistedTypeName = "vornhelmmap";

    // Fades the map in over the scene; it answers with shown, and with
    // chapterSelected and closed when the player is done.
    virtual void open() = 0;
    // Time for the keypoints and the map's own state.
    virtual void update(float seconds) = 0;
    // The keypoint of the chapter becomes current (nothing for a chapter the
    // map has no keypoint of).
    virtual void setCurrentChapter(const std::string& chapter) = 0;
    // The chapter of the current keypoint; "" when there is none.
    virtual std::string currentChapter() = 0;
    virtual void setTargetKeypoint(const std::string& keypoint) = 0;
    virtual std::string keypointForChapter(const std::string& chapter) = 0;
    // The chapter's keypoint is built at once and stored as shown.
    virtual void markChapterShown(const std::string& chapter) = 0;
    // The current keypoint is stored as shown (nothing is built now).
    virtual void markCurrentKeypointShown() = 0;
    // The names of the keypoints whose building stands ("showkeypoints").
    virtual std::vector<std::string> getShownKeypoints() = 0;
    virtual void revealBuilding() = 0;
    // The map holds the registry and shows the chapter of every building in it.
    virtual void setBuildingCompRegistry(IBuildingCompRegistry* registry) = 0;
    virtual void buildChapterWithRegistry(const std::string& chapter, IBuildingCompRegistry* registry) = 0;
    virtual void resetChapterKeypoint(const std::string& chapter) = 0;
    // Appends a reached bonus level ("bonuslevels").
    virtual void addBonusLevel(const std::string& name) = 0;
    virtual std::vector<std::string> getReachedBonusLevels() = 0;
    // The item that holds the map's screen in the scene.
    virtual engine::Component* getMapItem() = 0;
    // The map's opacity; it reaches 0 when a close has faded out.
    virtual float getOpacity() = 0;

    sigslot::signal0 shown;
    sigslot::signal0 buildingRevealed;
    sigslot::signal0 closing;
    sigslot::signal0 closed;
    // The chapter the player picked; "" when the player went back.
    sigslot::signal1<const std::string&> chapterSelected;

protected:
    ~IVornhelmMap() = default;
};
